// Writes the sample data tree's picture of widget cells: generar_widgets <data root>.
#include <cstdio>
#include <string>

#include "WidgetsMuestra.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_widgets <raiz de datos>\n");
        return 2;
    }
    std::string error;
    if (!widgets_muestra::Generar(argv[1], error)) {
        std::fprintf(stderr, "generar_widgets: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
