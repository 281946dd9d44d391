/*
 * Runs a spell in steps: walk to a forest point, buy wolves with mana, wait out the activation
 * time, then create the wolves' troop and send it at the target. Iniciar picks the forest point
 * once and keeps it in vPuntoBosque, which the walk, the distance tests and LlamarLobos share.
 * Actualizar advances nPaso by at most one per call, and Comprar has to come before LlamarLobos
 * because it sets nLobos. The mana goes before the wait, and nothing here gives it back if no
 * troop can be created.
 */
#include "combat/actions/AccionCriaturasBosque.h"

#include <cmath>
#include <new>

#include "base/Geometria.h"
#include "combat/actions/ConsultasAccion.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

constexpr const char* kLobo = "LOBO";
// The wolves come out this far behind the forest point per wolf.
constexpr float kPasoLobo = 0.05f;
// The troop's state flags the step into position clears and sets again, and the one the wolves'
// troop loses.
constexpr uint32_t kTropaMarchando = 0x20;
constexpr uint32_t kTropaFueraEstructura = 0x4;

void PonerFlag(CTropa* tropa, uint32_t flag, bool puesto) {
    tropa->PonerFlags(puesto ? tropa->DarFlags() | flag : tropa->DarFlags() & ~flag);
}

}  // namespace

int CAccionCriaturasBosque::Iniciar(CTropa* tropa, CTropa* objetivo, const char* nombre) {
    int resultado = CAccionHabilidadBase::Iniciar(tropa, objetivo, nombre);
    const CMapaLogico* mapa = tropa ? tropa->DarMapa() : nullptr;
    TVector2D bosque = {0.0f, 0.0f};
    // The forest must lie within rangoMaximo of the target, not of the casting troop. The null
    // tests stand first because the search reads the target's position and the map.
    if (resultado == 0 &&
        (!objetivo || !mapa ||
         !mapa->BuscarBosqueCercano(objetivo->DarPosicion2D(),
                                    static_cast<int32_t>(pDefHabilidad->rangoMaximo), &bosque) ||
         objetivo->EstaEnMuralla())) {
        resultado = 1;
    }
    if (resultado != 0) {
        End();
        return resultado;
    }
    nTipo = ACCION_CRIATURAS_BOSQUE;
    nPaso = 0;
    nLobos = 0;
    nCuentaActivacion = pDefHabilidad->tiempoActivacion;
    vPuntoBosque = bosque;
    // The troop may cast from twice the range: with a range of 10 it begins in step 1 when within
    // 20 of the forest point, compared as 400 on squared distances. From farther away it gets its
    // walk order here, and step 0 gives no new one.
    const float alcance = 2.0f * pDefHabilidad->rangoMaximo;
    if (DistanciaPlano2(tropa->DarPosicion2D(), bosque) <= alcance * alcance) {
        nPaso = 1;
    } else {
        (void)OrdenarMover(tropa, bosque, -1);
    }
    return 0;
}

bool CAccionCriaturasBosque::Actualizar() {
    return Paso([this] {
        if (!pTropa || !pDefHabilidad) {
            return true;
        }
        bool terminada = false;
        const float alcance = 2.0f * pDefHabilidad->rangoMaximo;
        switch (nPaso) {
        case 0:
            if (DistanciaPlano2(pTropa->DarPosicion2D(), vPuntoBosque) < alcance * alcance) {
                PonerFlag(pTropa, kTropaMarchando, false);
                (void)pTropa->DarControl().Parar();
                PonerFlag(pTropa, kTropaMarchando, true);
                nPaso = 1;
            }
            break;
        case 1: Comprar(); break;
        case 2: nPaso = Descontar(&nCuentaActivacion) ? 3 : 2; break;
        default:
            (void)LlamarLobos();
            ReposarUnidades();
            terminada = true;
            break;
        }
        (void)CostesYCondiciones();
        return terminada;
    });
}

// Each wolf costs the minimum mana, valued on the mana the troop has; a minimum worth nothing
// buys no wolf.
void CAccionCriaturasBosque::Comprar() {
    const int32_t mana = pTropa->DarMana();
    const int32_t precio = pDefHabilidad->minimoMana.Calcular(static_cast<float>(mana));
    // Whole wolves only: 100 mana at a price of 30 buys 3 and pays 90. The test on precio also
    // keeps a price of 0 out of the division.
    nLobos = precio > 0 ? mana / precio : 0;
    Pagar(precio * nLobos);
    pTropa->RezarUnidades();
    nPaso = 2;
}

int32_t CAccionCriaturasBosque::LlamarLobos() {
    const CTropa* objetivo = DarObjetivo();
    CMundo* mundo = pTropa->DarMundo();
    if (!objetivo || !mundo) {
        return -1;
    }
    const TVector2D hacia = objetivo->DarPosicion2D();
    const float angulo = std::atan2(hacia.z - vPuntoBosque.z, hacia.x - vPuntoBosque.x);
    // The point shifts away from the target, farther for a larger pack: 10 wolves give 0.5, so a
    // forest point at (0, 0) with the target at (10, 0) becomes (-0.5, 0). The member itself is
    // overwritten, and ActivarHabilidad below receives the shifted point.
    const float atras = kPasoLobo * static_cast<float>(nLobos);
    vPuntoBosque.x -= atras * std::cos(angulo);
    vPuntoBosque.z -= atras * std::sin(angulo);
    const TDefUnidad* lobo = BuscarDefUnidad(kLobo);
    const CDefFormacion* estandar = lobo ? lobo->formacionEstandar : nullptr;
    if (!estandar) {
        return -1;
    }
    const TVector3 posicion = CrearVector3(vPuntoBosque.x, 0.0f, vPuntoBosque.z);
    CTropa* lobos = mundo->CrearTropa(pTropa->DarCivilizacion(), angulo, posicion, 0, kLobo,
                                      estandar->identificador, false);
    if (!lobos) {
        return -1;
    }
    for (int32_t i = 0; i < nLobos; i++) {
        auto* unidad = new (std::nothrow) CUnidad;
        // A wolf that fails to initialise or that the troop refuses still belongs to this loop and
        // is deleted here; the pack goes on with fewer.
        if (unidad && (unidad->Init(kLobo, posicion, angulo, mundo) != 0 ||
                       !lobos->AnyadirUnidad(unidad))) {
            delete unidad;
        }
    }
    lobos->CambiarFormacion(estandar);
    lobos->DarControl().Formar(false);
    PonerFlag(lobos, kTropaFueraEstructura, false);
    lobos->ActivarHabilidad(pDefHabilidad, &vPuntoBosque);
    lobos->PonerCorrer(true);
    (void)lobos->DarControl().AtacarPorId(nIdObjetivo, false);
    return lobos->DarHandle();
}

int CAccionCriaturasBosque::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarSobre(
        archivo, contexto, [&] { return CAccionHabilidadBase::Serializar(archivo, contexto); },
        [this](CArchivo* a, int* resultado) {
            // The fields are passed without names, so their order must stay as it is for existing
            // archives to be read back correctly.
            SerializarCampo32(a, resultado, &nLobos);
            SerializarCampoPunto(a, resultado, &vPuntoBosque);
            SerializarCampo32(a, resultado, &nCuentaActivacion);
        });
}
