// main.cpp — the program entry: build the game, hand it to the engine's loop, tear both down.
#include "QuillfernGame.hpp"

#include "kelvo/Application.hpp"

#include <exception>
#include <iostream>

int main() {
    try {
        QuillfernGame game;
        kelvo::ApplicationConfig config{"Quillfern", "0.6.1", "org.quillfern.Quillfern", 1280, 720};
        kelvo::Application application(game, std::move(config));
        application.run();
    } catch (const std::exception& error) {
        // By now the application and the game object have been destroyed, in that order.
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
