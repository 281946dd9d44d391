// The program's entry: the shell gets the front-end's menu mode, and the options of the command
// line go to its entry routine.
#include <string>

#include "app/Aplicacion.h"
#include "app/LineaComandos.h"
#include "app/ServiciosAplicacion.h"
#include "frontend/ModoAplicacionMenu.h"
#include "platform/MessageBox.h"

int main(int argc, char** argv) {
    plat::EnterMessageBoxProcess(argc, argv);
    DarServiciosAplicacion().crearModoMenu = CrearModoAplicacionMenu;
    const std::string lineaComandos = ComponerLineaComandos(argc, argv);
    return WinMain(nullptr, lineaComandos.c_str());
}
