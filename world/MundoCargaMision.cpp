// The load of a mission: the world closed and made again, the mission file read with its
// scenario files, then what the mission needs once its sides stand: the fortresses' owners, the
// script and the AI data. The first step that fails closes the world again.
#include "ai/analysis/DatosIAMision.h"
#include "ai/objectives/Objetivo.h"
#include "base/LectorDatos.h"
#include "defs/Agrupamientos.h"
#include "world/ICamara.h"
#include "world/IGestorSonidosJuego.h"
#include "world/IPantallaCarga.h"
#include "world/Mundo.h"
#include "world/IModoJuego.h"

int CMundo::CargarMision(const char* fichero, IModoJuego* modo) {
    Cerrar();
    ReiniciarEstadoMision();
    cargado = 1;
    if (IGestorSonidosJuego* sonidos = DarServicioSonidosJuego()) {
        sonidos->PonerPausa(true);
    }
    // The player sees the loading picture before anything is read.
    if (modo) {
        modo->DibujarPantallaCarga();
    }
    int resultado = Reiniciar(false);
    // Objectives number themselves from 0 in every mission, whether or not the world started.
    ReiniciarContadorObjetivos();
    if (resultado == 0) {
        resultado = CargarAgrupamientos(this);
    }
    if (resultado == 0) {
        modoJuego = modo;
        if (ICamara* camara = DarCamaraMision()) {
            camara->PonerMapa(&mapa);
        }
        resultado = LeerFicheroMision(fichero);
    }
    // A mission is played on its logic map: a file that names none (any file of other bytes reads
    // as an empty mission) is no mission, and playing it would hide that.
    if (resultado == 0 && ficherosEscenario[ESCENARIO_LOGICO][0] == '\0') {
        resultado = 1;
    }
    if (resultado == 0) {
        resultado = CompletarMision();
    }
    if (resultado != 0) {
        Cerrar();
    }
    return resultado;
}

// Keywords the mission's tables lack are not the user's concern.
int CMundo::LeerFicheroMision(const char* fichero) {
    CLectorDatos lector;
    if (!fichero || !EsNombreDeDatos(fichero) || lector.Abrir(fichero, false) != 0) {
        return 1;
    }
    int resultado = LeerMision(&lector);
    // A file cut short ends inside its outer block: what it held up to the cut may read as a
    // mission of no sides, and playing that would hide the damage.
    lector.SaltarBloque(0);
    if (resultado == 0 && lector.DarProfundidad() != 0) {
        resultado = 1;
    }
    lector.Cerrar(false);
    return resultado;
}

int CMundo::CompletarMision() {
    // The planners link the two sides of a gate or a bridge through the structure itself, and
    // the mission's structures stand only now: planners built with the scenario alone would
    // find no way through a gate.
    if (PrepararCaminos() != 0) {
        return 1;
    }
    AvanzarPasoCargaMundo();
    AsignarFortalezas();
    AvanzarPasoCargaMundo();
    listo = 1;
    const char* fichero = ficherosEscenario[ESCENARIO_SCRIPT];
    if (fichero[0]) {
        if (!EsNombreDeDatos(fichero) || CargarScript(fichero) != 0) {
            return 1;
        }
        AvanzarPasoCargaMundo();
    }
    if (!datosIA) {
        return 1;
    }
    AvanzarPasoCargaMundo();
    if (efectoAtmosferico) {
        AplicarLluvia();
    }
    // No AI data file named: every village is analysed.
    (void)datosIA->Init(this, ficherosEscenario[ESCENARIO_DATOS_IA]);
    marcaVisita = 1;
    return 0;
}
