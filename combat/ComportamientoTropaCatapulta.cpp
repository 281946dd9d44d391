#include "combat/ComportamientoTropaCatapulta.h"

#include "movement/bodies/CuerpoUnidad.h"
#include "movement/presentation/EmisorSonidosTropa.h"
#include "troops/Tropa.h"

// The rapid-fire tick length holds from the start of a load to the end of the shot.
void CComportamientoTropaCatapulta::EmpezarCarga() { DarTropa()->AplicarDisparoRapido(true); }

// The crew has loaded the arm; the ammunition comes next (a troop without soldiers waits).
void CComportamientoTropaCatapulta::CargarEstado1() {
    if (DarTropa()->DarUnidades().DarNumElementos() > 0) {
        PonerEstadoMaquina(2);
    }
    ReiniciarEspera();
}

void CComportamientoTropaCatapulta::CargarEstado2() {
    PonerProyectilPreparado(nullptr);
    GestoTripulacion(&CCuerpoUnidad::CargarMunicionMaquina);
    if (CEmisorSonidosTropa* emisor = DarEmisorTropa()) {
        emisor->CargarMaquina2();
    }
    CrearProyectilEnMaquina(kOpcionesProyectilCatapulta);
    PonerEstadoMaquina(3);
    ReiniciarEspera();
}

void CComportamientoTropaCatapulta::TerminarDisparo() { DarTropa()->AplicarDisparoRapido(false); }

void CComportamientoTropaCatapulta::DejarDeAtacar(bool forzado) {
    CComportamientoTropaBallesta::DejarDeAtacar(forzado);
    if (CTropa* tropa = DarTropa()) {
        tropa->DarControl().PonerEsperaReagrupar(0);
    }
}
