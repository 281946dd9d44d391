// The interface's voice cues play through its voice emitter, which starts on the first cue so
// that it takes the sound manager the game has plugged in by then.
#include "interface/InterfazJuego.h"

namespace {

CVocesUnidades& Voces(CVocesUnidades& voces) {
    if (!voces.EstaInicializado()) voces.Init(0);
    return voces;
}

}  // namespace

void CInterfazJuego::TocarVoz(int32_t voz) {
    voces.push_back(voz);
    Voces(vocesUnidades).TocarVoz(voz);
}

void CInterfazJuego::VozMover(TVector2D punto, const CTropa* tropa, bool correr) {
    Voces(vocesUnidades).VozMover(punto, tropa, correr);
}

void CInterfazJuego::VozAtacar(TVector2D punto, const CTropa* tropa, bool ctrl) {
    Voces(vocesUnidades).VozAtacar(punto, tropa, ctrl);
}

void CInterfazJuego::VozOrden(TVector2D punto, const CTropa* tropa) {
    Voces(vocesUnidades).VozOrden(punto, tropa);
}

void CInterfazJuego::VozNo(TVector2D punto) { Voces(vocesUnidades).VozNo(punto); }
