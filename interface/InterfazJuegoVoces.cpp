// The interface's voice cues play through its voice emitter, which starts on the first cue so
// that it takes the sound manager the game has plugged in by then.
#include "interface/InterfazJuego.h"
#include "interface/OrdenesInterfaz.h"

CVocesUnidades& TOrdenesInterfaz::Voces(CInterfazJuego& ij) {
    if (!ij.vocesUnidades.EstaInicializado()) ij.vocesUnidades.Init(0);
    return ij.vocesUnidades;
}

void CInterfazJuego::TocarVoz(int32_t voz) {
    voces.push_back(voz);
    TOrdenesInterfaz::Voces(*this).TocarVoz(voz);
}

void CInterfazJuego::VozMover(TVector2D punto, const CTropa* tropa, bool correr) {
    TOrdenesInterfaz::Voces(*this).VozMover(punto, tropa, correr);
}

void CInterfazJuego::VozAtacar(TVector2D punto, const CTropa* tropa, bool ctrl) {
    TOrdenesInterfaz::Voces(*this).VozAtacar(punto, tropa, ctrl);
}

void CInterfazJuego::VozOrden(TVector2D punto, const CTropa* tropa) {
    TOrdenesInterfaz::Voces(*this).VozOrden(punto, tropa);
}

void CInterfazJuego::VozNo(TVector2D punto) { TOrdenesInterfaz::Voces(*this).VozNo(punto); }
