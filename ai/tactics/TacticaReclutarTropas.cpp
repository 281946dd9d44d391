/*
 * Takes over troops of one chosen side that come near a recruiter entity and are visible to this
 * player. Init turns the recruiter's id into a name, and that name is looked up again whenever the
 * tactic recruits or draws, so no pointer is held between steps and a vanished recruiter just
 * means nothing happens. Update sets the rhythm with a countdown and hands over to Reclutar, which
 * filters the troops found and moves them between sides. Init resets the radius, so a script's
 * value has to be set after it.
 */
#include "ai/tactics/TacticaReclutarTropas.h"

#include <algorithm>
#include <cstring>

#include "ai/analysis/OrdenesIA.h"
#include "ai/strategies/ParamsPareja.h"
#include "base/Archivo.h"
#include "base/Cuaternion.h"
#include "base/Geometria.h"
#include "base/Texto.h"
#include "map/IRenderContext.h"
#include "map/MapaLogico.h"
#include "script/ValorScript.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Ente.h"
#include "world/Mundo.h"

namespace {

const char kNombreReclutarTropas[] = "CTacticaReclutarTropas";
constexpr uint32_t kColorRadioReclutamiento = 0xFFFF0000;

// The point the entity stands on.
TVector2D PosicionDe(const CEnte& ente) {
    TVector2D punto{0.0f, 0.0f};
    ente.DarPosicion(nullptr, &punto, nullptr);
    return punto;
}

}  // namespace

const char* CTacticaReclutarTropas::GetName() const { return kNombreReclutarTropas; }

int CTacticaReclutarTropas::Init(CCerebroIA* nuevoCerebro, int32_t idReclutador,
                                 int32_t idCivilizacionOrigen) {
    (void)CTactica::Init(nuevoCerebro);
    civilizacionOrigen = idCivilizacionOrigen;
    radio = kRadioReclutamiento;
    pasos = 0;
    cuenta = 0;
    reclutador[0] = '\0';
    const CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(idReclutador) : nullptr;
    const char* nombre = ente ? ente->DarNombre() : nullptr;
    if (nombre) {
        // Cut to what a saved game's text can hold.
        const size_t longitud = std::min(std::strlen(nombre), size_t(kLongitudMaximaTexto));
        std::memcpy(reclutador, nombre, longitud);
        reclutador[longitud] = '\0';
    }
    return 0;
}

bool CTacticaReclutarTropas::Start() {
    estado = E_BASE_RUN;
    subEstado = E_SUB_BASE_RUN;
    return true;
}

int CTacticaReclutarTropas::SetParam(const CValorScript* valores, int numValores, char*, size_t) {
    // A wrong count, type or name leaves the radius as it was and still returns 0, so the caller
    // cannot tell that the parameter was ignored.
    if (valores && numValores >= 2 && EsTextoScript(valores[0]) && valores[0].DarTexto() &&
        EsFloatScript(valores[1]) &&
        CompararSinMayusculas(valores[0].DarTexto(), "DistanciaReclutamiento") == 0) {
        radio = valores[1].DarFloat();
    }
    return 0;
}

void CTacticaReclutarTropas::Update() {
    // Wraps instead of overflowing in a game that runs for ever.
    pasos = int32_t(uint32_t(pasos) + 1u);
    // From 0, the first step drops to -1, recruits and sets 1; the second drops to 0 and returns;
    // the third recruits again. Recruiting therefore falls on steps 1, 3, 5 and so on.
    cuenta--;
    if (cuenta >= 0) {
        return;
    }
    cuenta = 1;
    if (const CEnte* ente = BuscarReclutador()) {
        Reclutar(*ente);
    }
}

CEnte* CTacticaReclutarTropas::BuscarReclutador() const {
    return reclutador[0] != '\0' ? BuscarEntePorNombre(mundo, reclutador) : nullptr;
}

void CTacticaReclutarTropas::Reclutar(const CEnte& ente) {
    CCivilizacion* propia = DarCivilizacion();
    if (!propia || !mundo) {
        return;
    }
    const TVector2D centro = PosicionDe(ente);
    CListaEntes encontradas;
    mundo->DarMapa().BuscarTropasEnRadio(centro, &encontradas, radio);
    // Walks a local list of results, so changing a troop's side inside the loop does not alter the
    // list being walked.
    for (auto* nodo = encontradas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = nodo->elemento->ComoTropa();
        CCivilizacion* origen = tropa ? tropa->DarCivilizacion() : nullptr;
        // The distance test is strict: with a radius of 10, a troop offset by (6, 8) gives 100 and
        // is left alone, while (6, 7) gives 85 and passes.
        if (!origen || origen->DarIndice() != civilizacionOrigen ||
            DistanciaPlano2(tropa->DarPosicion2D(), centro) >= radio * radio ||
            !tropa->EsVisiblePara(propia->DarJugador()) ||
            (tropa->DarFlags() & FLAG_TROPA_SIN_RESALTE) != 0) {
            continue;
        }
        // Leaves the old side before joining the new one, so the troop is not listed in both at
        // once. Only a troop that did join is stopped.
        origen->QuitarTropa(tropa);
        if (!propia->AnyadirTropa(tropa)) {
            // Out of memory: the troop stays with its side.
            (void)origen->AnyadirTropa(tropa);
            continue;
        }
        DetenerTropa(tropa);
    }
}

void CTacticaReclutarTropas::DebugDraw(IRenderContext* contexto) {
    const CEnte* ente = contexto ? BuscarReclutador() : nullptr;
    if (!ente) {
        return;
    }
    const TVector2D centro = PosicionDe(*ente);
    contexto->DibujarCirculo3D(TVector3{centro.x, 0.0f, centro.z}, radio, TCuaternion{},
                               kColorRadioReclutamiento);
}

int CTacticaReclutarTropas::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    // The base call comes first because it reports a missing archive or context; the uses of
    // archivo below depend on its result being 0.
    int resultado = CTactica::Serialize(archivo, contexto);
    if (resultado == 0) {
        resultado = SerializarFinito(archivo, &radio);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarTexto(reclutador, kTamNombreReclutador);
    }
    // Written and read in this order, which is part of the saved format.
    for (int32_t* campo : {&pasos, &cuenta, &civilizacionOrigen}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    // The countdown only ever holds -1, 0 or 1; anything else is a damaged record.
    if (resultado == 0 && !archivo->Escribiendo() && (cuenta < -1 || cuenta > 1)) {
        resultado = 1;
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
