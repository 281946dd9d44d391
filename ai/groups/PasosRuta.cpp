/*
 * Cuts a planned route into steps of a set length and runs a flight in which troops follow those
 * steps one by one. AvanzarPasoRuta is the base: it eats the route from its head, and
 * PuntosAnticipados runs it on a copy to look ahead. The flight gets its points from the avanzar
 * callback and keeps them as numbered steps. Iniciar makes step 0; Paso, called again and again,
 * makes later steps when a troop first needs them. The caller's agotada flag records that the
 * callback has run dry, while pasoRuta and plaza in the members hold each troop's progress.
 */
#include "ai/groups/PasosRuta.h"

#include <cmath>
#include <cstdint>

#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/AccionBatallon.h"
#include "ai/groups/Batallon.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "troops/Tropa.h"

namespace {

// The corridor ahead of a member in which a listed troop counts as in the way, and the radius of
// that troop.
constexpr float kLargoPasillo = 25.0f;
constexpr float kMedioAnchoPasillo = 3.0f;
constexpr float kRadioTropaEnCamino = 3.0f;
// A drifted idle troop farther than 0.1 from its place goes back (squared).
constexpr float kDistancia2Recolocar = 0.010000001f;
// A fleeing troop within 0.5 of its place goes on to the next step (squared).
constexpr float kDistancia2PasoHuida = 0.25f;
// The walk of the flight mode: each troop on its own, without fighting.
constexpr uint32_t kOpcionHuida = 16;
// A saved flight step: its index and its point.
constexpr int64_t kBytesPasoHuida = 12;

void Sumar(float* acumulado, float valor) {
    if (acumulado) {
        *acumulado += valor;
    }
}

// Serves loading and saving alike, as the archive decides the direction. Once resultado is
// non-zero the guarded parts are skipped, so the first failure code is kept.
void PasarPaso(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
               TPasoHuida* paso) {
    if (*resultado == 0) {
        *resultado = SaltarBloqueArchivo(archivo);
    }
    SerializarSiOk32(archivo, contexto, resultado, &paso->indice);
    if (*resultado == 0) {
        *resultado = SerializarPunto(archivo, &paso->punto);
    }
    if (*resultado == 0) {
        *resultado = SaltarBloqueArchivo(archivo);
    }
}

}  // namespace

void CopiarPuntos(const CLista<TVector2D>& origen, CLista<TVector2D>* destino) {
    destino->Vaciar();
    for (const auto* nodo = origen.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)destino->Anyadir(nodo->elemento);
    }
}

void RecolocarTropasRuta(CAccionBatallon* accion) {
    const CBatallon* batallon = accion->DarBatallon();
    for (const auto* nodo = batallon ? batallon->DarMiembros().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        CTropa* tropa = batallon->DarTropa(nodo->elemento);
        // A troop still walking keeps its order. One standing 0.05 off gives 0.0025 and stays; one
        // 0.2 off gives 0.04 and is sent back.
        if (tropa && EstaTropaQuieta(tropa) && RutaPlanificadaTropa(tropa) &&
            tropa->DarPosicion2D().Diferencia(nodo->elemento->plaza).ModuloCuadrado() >
                kDistancia2Recolocar) {
            (void)tropa->Mover(nodo->elemento->plaza, 0, -1);
        }
    }
}

// With a length of 25 and points at x 0, 10 and 50 on one line, the first 10 fits and its end
// becomes the head. The next 40 does not fit, so it is cut at 10 + 40 * 15 / 40 = 25. The route
// now starts at 25 and the accumulator has grown by 10 + 25 = 35.
bool AvanzarPasoRuta(const TPasoRuta& paso, CLista<TVector2D>* ruta, TVector2D* punto,
                     CLista<TVector2D>* recoger, float* acumulado) {
    auto* nodo = ruta->DarCabeza();
    if (!nodo) {
        return false;
    }
    // A lone point has no segment to walk; the emptied list shows the caller that the route is
    // used up.
    if (!nodo->siguiente) {
        ruta->Vaciar();
        return false;
    }
    const float longitud = std::trunc(paso.longitud);
    float andado = 0.0f;
    while (nodo->siguiente) {
        const TVector2D tramo = nodo->siguiente->elemento.Diferencia(nodo->elemento);
        const float largo = std::trunc(tramo.Modulo());
        // A segment that fits exactly is passed whole, and the one after it, unless its length is
        // 0, is then cut at its very start. For a step length of 0 or more, a segment truncated to
        // 0 always fits, which keeps the division below from dividing by 0.
        if (andado + largo <= longitud) {
            andado += largo;
            Sumar(acumulado, largo);
            ruta->QuitarNodo(nodo);
            // The old node is gone from the list, so the walk must go on from the new head.
            nodo = ruta->DarCabeza();
            if (recoger) {
                (void)recoger->Anyadir(nodo->elemento);
            }
            continue;
        }
        // The segment did not fit, so the share is below 1 and the cut lies between its two
        // points.
        TVector2D corte = nodo->elemento.Sumar(tramo.Escalar((longitud - andado) / largo));
        // Measured before the cut may be moved to another cell, so that move does not change the
        // accumulator.
        Sumar(acumulado, std::trunc(nodo->siguiente->elemento.Diferencia(corte).Modulo()));
        const TClaseMovimiento& clase = paso.clase;
        if (paso.mapa && !paso.mapa->EsPuntoTransitable(corte, clase.mascaraCasilla,
                                                        clase.mascaraTerreno,
                                                        clase.variante != 0)) {
            (void)BuscarCasillaAccesibleCercana(clase.mascaraCasilla, clase.mascaraTerreno,
                                                clase.variante != 0, *paso.mapa, &corte);
        }
        // The head takes the point that is returned, moved or not, so the next call goes on from
        // there.
        nodo->elemento = corte;
        if (recoger) {
            (void)recoger->Anyadir(corte);
        }
        *punto = corte;
        return true;
    }
    // The route ended before a cut and one point is left. Whichever answer is given here, the next
    // call finds that lone point, empties the list and returns false.
    if (!paso.ultimoTramoEsPaso) {
        return false;
    }
    *punto = nodo->elemento;
    return true;
}

void PuntosAnticipados(const TPasoRuta& paso, const CLista<TVector2D>& ruta, int32_t cuenta,
                       CLista<TVector2D>* puntos) {
    puntos->Vaciar();
    CLista<TVector2D> copia;
    // AvanzarPasoRuta removes and rewrites nodes, so running it on the real route would use up the
    // steps still to be walked.
    CopiarPuntos(ruta, &copia);
    if (const auto* cabeza = ruta.DarCabeza()) {
        (void)puntos->Anyadir(cabeza->elemento);
    }
    TVector2D siguiente;
    // A short route ends the loop early and gives fewer points than asked; an empty one gives
    // none.
    while (puntos->DarNumElementos() < cuenta &&
           AvanzarPasoRuta(paso, &copia, &siguiente, nullptr, nullptr)) {
        (void)puntos->Anyadir(siguiente);
    }
}

bool HayTropasEnPasillo(const CBatallon* batallon, CMundo* mundo, const CLista<int32_t>* ids) {
    // Without a list or a battalion the loop has nothing to visit and the answer is false.
    for (const auto* nodo = ids && batallon ? batallon->DarMiembros().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        const CTropa* tropa = batallon->DarTropa(nodo->elemento);
        if (!tropa) {
            continue;
        }
        const TVector2D posicion = tropa->DarPosicion2D();
        // The rectangle stays aligned with the axes whatever the member's heading; the other
        // troop's offset is turned instead.
        const TVector2D minimo = CrearVector2D(posicion.x, posicion.z - kMedioAnchoPasillo);
        const TVector2D maximo =
            CrearVector2D(posicion.x + kLargoPasillo, posicion.z + kMedioAnchoPasillo);
        for (const auto* id = ids->DarCabeza(); id; id = id->siguiente) {
            const CTropa* otra = BuscarTropaViva(mundo, id->elemento);
            if (!otra) {
                continue;
            }
            // The other troop seen from the member's frame: its heading along +x.
            const TVector2D relativa =
                otra->DarPosicion2D().Diferencia(posicion).Rotar(-tropa->DarAngulo());
            // For a member at (100, 50) the rectangle spans x 100 to 125 and z 47 to 53. A troop
            // 27 straight ahead lands at (127, 50), 2 past the edge, and its radius of 3 still
            // touches.
            if (CirculoTocaRectangulo(minimo, maximo, posicion.Sumar(relativa),
                                      kRadioTropaEnCamino)) {
                return true;
            }
        }
    }
    return false;
}

// --- flight ---

void CHuidaRuta::Vaciar() {
    pasos.Vaciar();
    siguiente = -1;
}

void CHuidaRuta::Iniciar(CAccionBatallon* accion, const FAvanzar& avanzar, uint8_t* agotada) {
    // Must be 0 before DarPaso runs, because HacerPaso numbers the new step with it.
    siguiente = 0;
    pasos.Vaciar();
    const TPasoHuida* primero = DarPaso(accion, 0, avanzar, agotada);
    CBatallon* batallon = accion->DarBatallon();
    for (auto* nodo = batallon ? batallon->DarMiembros().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        CTropa* tropa = batallon->DarTropa(nodo->elemento);
        if (!tropa) {
            continue;
        }
        nodo->elemento->pasoRuta = 0;
        if (primero) {
            nodo->elemento->plaza = primero->punto;
            nodo->elemento->plazaAsignada = 1;
            (void)tropa->Mover(primero->punto, kOpcionHuida, -1);
        }
    }
}

void CHuidaRuta::EnviarAFinales(CAccionBatallon* accion) const {
    const CBatallon* batallon = accion->DarBatallon();
    for (const auto* nodo = batallon ? batallon->DarMiembros().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        if (CTropa* tropa = batallon->DarTropa(nodo->elemento)) {
            (void)tropa->Mover(nodo->elemento->plazaFinal, kOpcionHuida, -1);
        }
    }
}

// Members ask for the number after their own, so a step not found is normally the next one to
// make. When the callback fails, the flag is set and this and later requests past the end get the
// last step.
const TPasoHuida* CHuidaRuta::DarPaso(CAccionBatallon* accion, int32_t indice,
                                      const FAvanzar& avanzar, uint8_t* agotada) {
    for (const auto* nodo = pasos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento.indice == indice) {
            return &nodo->elemento;
        }
    }
    if (!*agotada) {
        TVector2D punto;
        const bool hecho = avanzar(&punto);
        *agotada = hecho ? 0 : 1;
        if (hecho) {
            return HacerPaso(accion, punto);
        }
    }
    const auto* ultimo = pasos.DarCola();
    return ultimo ? &ultimo->elemento : nullptr;
}

// The places are worked out again at each new step, so plazaFinal follows the newest point and is
// the right formation when the route runs out.
const TPasoHuida* CHuidaRuta::HacerPaso(CAccionBatallon* accion, const TVector2D& punto) {
    // The step numbers end at the top of the range (only a damaged save gets there).
    const auto* nuevo = siguiente < INT32_MAX ? pasos.Anyadir(TPasoHuida{siguiente, punto})
                                              : nullptr;
    if (!nuevo) {
        return nullptr;
    }
    ++siguiente;
    CBatallon* batallon = accion->DarBatallon();
    CLista<TVector2D> plazas;
    if (batallon) {
        (void)accion->CalcularPlazas(punto, -1.0f, &plazas, 0, 0, nullptr);
    }
    const auto* plaza = plazas.DarCabeza();
    // No places, which is also the case without a battalion, means no loop: batallon is not null
    // inside it, and members keep their earlier plazaFinal.
    for (auto* nodo = plaza ? batallon->DarMiembros().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        if (!batallon->DarTropa(nodo->elemento)) {
            continue;
        }
        // Dead members use up no place. With 3 places and 5 live troops, the last three share the
        // third.
        nodo->elemento->plazaFinal = plaza->elemento;
        if (plaza->siguiente) {
            plaza = plaza->siguiente;
        }
    }
    return &nuevo->elemento;
}

// With steps 0 to 2 made, siguiente is 3. Once the route is exhausted, a member at step 2 asks for
// 3, gets step 2 back, goes to its final place and is left at 3, where the first test skips it
// from then on.
void CHuidaRuta::Paso(CAccionBatallon* accion, const FAvanzar& avanzar, uint8_t* agotada) {
    CBatallon* batallon = accion->DarBatallon();
    for (auto* nodo = batallon ? batallon->DarMiembros().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        TMiembroBatallon* miembro = nodo->elemento;
        CTropa* tropa = batallon->DarTropa(miembro);
        // A step number at the top of the range has no next one.
        if (!tropa || (*agotada && miembro->pasoRuta == siguiente) ||
            miembro->pasoRuta == INT32_MAX) {
            continue;
        }
        const bool enPlaza = tropa->DarPosicion2D().Diferencia(miembro->plaza).ModuloCuadrado() <
                             kDistancia2PasoHuida;
        // A troop that went idle short of its place also goes on; otherwise it would wait there
        // for good.
        if (!enPlaza && !EstaTropaQuieta(tropa)) {
            continue;
        }
        const TPasoHuida* paso = DarPaso(accion, miembro->pasoRuta + 1, avanzar, agotada);
        if (!paso) {
            continue;
        }
        ++miembro->pasoRuta;
        // Read after DarPaso, which may just have set the flag. The step comes from the list, so
        // the list has a tail.
        const bool ultimo = *agotada && paso == &pasos.DarCola()->elemento;
        miembro->plaza = ultimo ? miembro->plazaFinal : paso->punto;
        miembro->plazaAsignada = 1;
        (void)tropa->Mover(miembro->plaza, kOpcionHuida, -1);
    }
}

void CHuidaRuta::Serializar(CArchivo* archivo, CContextoSerializacion* contexto,
                            int* resultado) {
    int32_t cuenta = pasos.DarNumElementos();
    if (*resultado != 0 || !SerializarCuenta(archivo, resultado, &cuenta)) {
        return;
    }
    // Checked before the list is emptied, so a refused count leaves the present steps alone.
    if (!archivo->Escribiendo() && !CuentaLegible(archivo, cuenta, kBytesPasoHuida)) {
        *resultado = 1;
        return;
    }
    if (archivo->Escribiendo()) {
        for (auto* nodo = pasos.DarCabeza(); nodo && *resultado == 0; nodo = nodo->siguiente) {
            PasarPaso(archivo, contexto, resultado, &nodo->elemento);
        }
    } else {
        pasos.Vaciar();
        for (int32_t i = 0; i < cuenta && *resultado == 0; ++i) {
            TPasoHuida paso;
            PasarPaso(archivo, contexto, resultado, &paso);
            if (*resultado == 0 && !pasos.Anyadir(paso)) {
                *resultado = 1;
            }
        }
    }
    SerializarSiOk32(archivo, contexto, resultado, &siguiente);
}
