// The program's entry: the options of the command line go to the shell's entry routine.
#include <string>

#include "app/Aplicacion.h"
#include "app/LineaComandos.h"

int main(int argc, char** argv) {
    const std::string lineaComandos = ComponerLineaComandos(argc, argv);
    return WinMain(nullptr, lineaComandos.c_str());
}
