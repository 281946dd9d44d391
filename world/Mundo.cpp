#include "world/Mundo.h"

void CMundo::ReiniciarEstadoMision() {
    estado.empezado = 0;
    estado.modoJuego = nullptr;
    estado.ticks = 0;
    estado.valoresGuardados[0] = 0;
    estado.valoresGuardados[1] = 0;
    for (char* nombre : estado.ficherosEscenario) {
        nombre[0] = '\0';
    }
    estado.script = nullptr;
    estado.entornoScript = nullptr;
    estado.zonas = nullptr;
    estado.mapaReducido = nullptr;
    estado.campoDeriva = nullptr;
    estado.configTerreno = nullptr;
    estado.datosIA = nullptr;
    estado.registroRutas = nullptr;
    estado.colaDepuracion = nullptr;
    // Entities start with mark 0, so none counts as visited until it is marked.
    marcaVisita = 1;
    estado.buscadorCasillas = nullptr;
    estado.busquedaCamino = nullptr;
    estado.buscadorRutaMuralla = nullptr;
    estado.efectoAtmosferico = 0;
    estado.cinematica = nullptr;
    estado.gestorCaminos = nullptr;
    estado.pruebaCasillaEfecto = nullptr;
    estado.actitudesCPU.Init();
}
