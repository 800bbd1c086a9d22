// Main.cpp — the art generator's entry.
//
//   quillfern_artgen <root> [<contact-sheet.png>]
//
// Draws every image and writes it under <root> at its path ("assets/<pack>/<file>.png"). The
// output depends only on the sources, so the committed images can be checked against a fresh
// run. With a second argument it also writes the contact sheet there.
#include "Art.hpp"
#include "ContactSheet.hpp"
#include "PngWriter.hpp"

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: quillfern_artgen <root> [<contact-sheet.png>]\n";
        return 2;
    }
    try {
        const std::filesystem::path root = argv[1];
        const artgen::AssetList assets = artgen::drawAllArt();
        for (const artgen::Asset& asset : assets) {
            artgen::writePng(root / asset.path, asset.image);
        }
        if (argc == 3) {
            artgen::writePng(argv[2], artgen::drawContactSheet(assets));
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
