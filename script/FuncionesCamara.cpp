#include "script/FuncionesCamara.h"

#include "script/EntornoScriptJuego.h"
#include "world/IReproductorCinematica.h"
#include "world/Mundo.h"

namespace camara_script {

namespace {

IReproductorCinematica* DarCinematica(const CEntornoScriptJuego& entorno) {
    CMundo* mundo = entorno.DarMundo();
    return mundo ? mundo->DarCinematica() : nullptr;
}

}  // namespace

int TocarCinematica(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript*, int) {
    resultado->PonerVoid();
    if (IReproductorCinematica* cinematica = DarCinematica(entorno)) {
        cinematica->Tocar();
    }
    return 0;
}

int DestruirCinematica(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript*,
                       int) {
    resultado->PonerVoid();
    if (CMundo* mundo = entorno.DarMundo()) {
        mundo->CambiarCinematica(nullptr);
    }
    return 0;
}

int IsCinematicaReady(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript*, int) {
    const IReproductorCinematica* cinematica = DarCinematica(entorno);
    resultado->PonerBool(cinematica && cinematica->EstaLista());
    return 0;
}

}  // namespace camara_script
