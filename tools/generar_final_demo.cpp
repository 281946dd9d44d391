// Writes the closing screen's sample pictures and trailer: generar_final_demo <data root>.
#include <cstdio>
#include <string>

#include "FinalDemoMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_final_demo <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!final_demo::Generar(argv[1], error)) {
        std::fprintf(stderr, "generar_final_demo: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
