// main.cpp — the program entry: build the game, hand it to the engine's loop, tear both down.
#include "QuillfernGame.hpp"

#include "kelvo/Application.hpp"

#include <csignal>
#include <exception>
#include <iostream>

int main() {
    // A save beyond the file-size limit must fail as any failed write does, quietly, instead of
    // ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        QuillfernGame game;
        // The configuration is handed over by value and released as soon as the
        // application has been built.
        kelvo::Application application(
            game, kelvo::ApplicationConfig{"Quillfern", "0.6.1", "org.quillfern.Quillfern", 1280, 720});
        application.run();
    } catch (const std::exception& error) {
        // By now the application and the game object have been destroyed, in that order.
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
