// The interface's voice cues play through its voice emitter, started with the interface.
#include "interface/InterfazJuego.h"

void CInterfazJuego::TocarVoz(int32_t voz) {
    voces.push_back(voz);
    vocesUnidades.TocarVoz(voz);
}

void CInterfazJuego::VozMover(TVector2D punto, const CTropa* tropa, bool correr) {
    vocesUnidades.VozMover(punto, tropa, correr);
}

void CInterfazJuego::VozAtacar(TVector2D punto, const CTropa* tropa, bool ctrl) {
    vocesUnidades.VozAtacar(punto, tropa, ctrl);
}

void CInterfazJuego::VozOrden(TVector2D punto, const CTropa* tropa) {
    vocesUnidades.VozOrden(punto, tropa);
}

void CInterfazJuego::VozNo(TVector2D punto) { vocesUnidades.VozNo(punto); }
