/*
 * Takes a deer through waiting, walking and waiting again. Actualizar starts a wait when the deer
 * stands without an action, then, when the wait is over or while the deer follows, picks a goal
 * beside a leader or at random, and last lets Esquivar turn it aside from critters. A sidestep has
 * its own point, so destino still holds the goal when the walk is taken up again. The leader is
 * kept as a handle and looked up on each use, so a lookup that finds nothing ends the following.
 */
#include "troops/CerebroCiervo.h"

#include <cmath>

#include "base/Archivo.h"
#include "combat/ControlUnidad.h"
#include "movement/Movimiento.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Aleatorio.h"
#include "troops/Critter.h"
#include "world/Mundo.h"

namespace {

// The wait between two walks: 200 to 599 ticks.
constexpr int32_t kEsperaMinima = 200;
constexpr int32_t kEsperaVariable = 400;
// A random walk goes -7 to +12 cells each way.
constexpr int32_t kPasoVariable = 20;
constexpr int32_t kPasoDesde = 3 - 10;
// Draws of a point that must land on the map; a deer outside the map gives up after them.
constexpr int kMaxSorteos = 32;
constexpr float kDistanciaSeguir = 0.8f;
constexpr float kRadioLider = 7.0f;
constexpr int32_t kProbabilidadSeguir = 30;
// The offset behind the leader: -1.0 to 0.99 each way.
constexpr int32_t kDesplazamientoVariable = 200;
constexpr int32_t kDesplazamientoMitad = 100;
constexpr float kEscalaDesplazamiento = 0.01f;
constexpr float kDistanciaEsquiva = 0.8f;
// Wider than kDistanciaEsquiva: a deer that steps aside at 0.8 goes on only with 1.0 clear. With
// equal values it could swap between sidestep and walk at the edge.
constexpr float kDistanciaReanudar = 1.0f;
// In radians, just under 3 degrees.
constexpr float kToleranciaRumbo = 0.05f;
constexpr float kPi = 3.14159265f;

// The difference of two headings, folded into [0, pi].
float DiferenciaAngulos(float a, float b) {
    // Headings 3.0 and -3.0 differ by 6.0, which is over pi and folds to about 0.28.
    float d = std::fmod(std::fabs(a - b), 2.0f * kPi);
    return d > kPi ? 2.0f * kPi - d : d;
}

}  // namespace

int CCerebroCiervo::Init(CCritter* nuevoCritter) {
    const int resultado = CCerebroCritter::Init(nuevoCritter);
    if (resultado != 0) {
        return resultado;
    }
    // With both at 0 the first wait is over as soon as the tick counter passes 0, so a new deer
    // does not stand out a full wait.
    inicioEspera = duracionEspera = 0;
    puntoEsquiva = destino = desplazamiento = TVector2D{};
    idLider = -1;
    esperando = 1;
    siguiendo = esquivando = 0;
    return 0;
}

bool CCerebroCiervo::Parado() const {
    return EstaParado(DarCritter());
}

void CCerebroCiervo::Actualizar() {
    CCerebroCritter::Actualizar();
    CCritter* ciervo = DarCritter();
    if (!ciervo) {
        return;
    }
    const CControlUnidad* control = ciervo->DarControl();
    // The test of esperando keeps a running wait from being started again every tick, which would
    // never let it end.
    if ((!control || !control->DarAccion()) && Parado() && !esperando) {
        if (ciervo->DarCuerpo()) {
            ciervo->DarCuerpo()->PonerReposo();
        }
        inicioEspera = DarTicks();
        duracionEspera = Aleatorio() % kEsperaVariable + kEsperaMinima;
        esperando = 1;
        siguiendo = esquivando = 0;
    }
    // The comparison is strict: a wait of 200 ends at the 201st tick. A follower comes through
    // here every tick, without a wait.
    if (siguiendo || (esperando && duracionEspera < DarTicks() - inicioEspera)) {
        if (DecidirSeguir()) {
            const CCritter* lider = BuscarCritter(idLider);
            // Worked out anew each tick from where the leader is now, while the offset stays the
            // one drawn when the following began. Off the map no order is given.
            destino = lider->DarPosicion2D().Sumar(desplazamiento);
            if (DentroDelMapa(destino)) {
                (void)ciervo->OrdenMoverGirando(destino, kSobreSuelo);
                esperando = 0;
            }
        } else if (!siguiendo && Parado()) {
            if (ElegirDestinoLibre()) {
                (void)ciervo->OrdenMoverGirando(destino, kSobreSuelo);
                esperando = 0;
            } else {
                // No point was found: the same duration is waited out once more before the next
                // round of draws.
                inicioEspera = DarTicks();
            }
        }
    }
    Esquivar();
    // Tested after Esquivar, so a sidestep ordered in this tick is not undone while the critter is
    // still near.
    if (esquivando && !HayCritterCerca(kDistanciaReanudar)) {
        (void)ciervo->OrdenMoverGirando(destino, kSobreSuelo);
        esperando = 0;
        esquivando = 0;
    }
}

bool CCerebroCiervo::ElegirDestinoLibre() {
    const TVector2D aqui = DarCritter()->DarPosicion2D();
    for (int sorteo = 0; sorteo < kMaxSorteos; sorteo++) {
        const float dx = static_cast<float>(Aleatorio() % kPasoVariable + kPasoDesde);
        const float dz = static_cast<float>(Aleatorio() % kPasoVariable + kPasoDesde);
        const TVector2D punto = aqui.Sumar(CrearVector2D(dx, dz));
        if (DentroDelMapa(punto)) {
            destino = punto;
            return true;
        }
    }
    return false;
}

// While it follows from farther than 0.8 the deer answers at once and draws nothing. Otherwise the
// leader must exist, be free, not be following this deer, and pass the draw. On a failed draw a
// standing deer sets out for a random point in the same tick.
bool CCerebroCiervo::DecidirSeguir() {
    const CCritter* ciervo = DarCritter();
    const CCritter* lider = BuscarCritter(idLider);
    if (siguiendo && lider &&
        Distancia2(lider->DarPosicion2D(), ciervo->DarPosicion2D()) >
            kDistanciaSeguir * kDistanciaSeguir) {
        return true;
    }
    if (!siguiendo) {
        ElegirLider();
        lider = BuscarCritter(idLider);
    }
    // Clearing both marks together keeps siguiendo from standing without a leader.
    if (!lider || !LiderLibre()) {
        idLider = -1;
        siguiendo = 0;
        return false;
    }
    // Two deer following each other would have no goal of their own, so the second one declines.
    const auto* suyo = dynamic_cast<const CCerebroCiervo*>(lider->DarCerebro());
    if (suyo && suyo->EstaSiguiendo() && suyo->DarIdLider() == ciervo->DarHandle()) {
        return false;
    }
    if (Aleatorio() % 100 >= kProbabilidadSeguir) {
        return false;
    }
    if (!ElegirDesplazamiento(lider->DarPosicion2D())) {
        return false;
    }
    siguiendo = 1;
    return true;
}

bool CCerebroCiervo::ElegirDesplazamiento(const TVector2D& lider) {
    for (int sorteo = 0; sorteo < kMaxSorteos; sorteo++) {
        const float x =
            static_cast<float>(Aleatorio() % kDesplazamientoVariable - kDesplazamientoMitad) *
            kEscalaDesplazamiento;
        const float z =
            static_cast<float>(Aleatorio() % kDesplazamientoVariable - kDesplazamientoMitad) *
            kEscalaDesplazamiento;
        if (DentroDelMapa(lider.Sumar(CrearVector2D(x, z)))) {
            desplazamiento = CrearVector2D(x, z);
            return true;
        }
    }
    return false;
}

void CCerebroCiervo::ElegirLider() {
    const CCritter* ciervo = DarCritter();
    const CCritter* candidato = BuscarCritter(idLider);
    // The old leader's distance is the one to beat, so another deer replaces it only when strictly
    // nearer.
    float mejor = candidato ? candidato->DarPosicion3D().Restar(ciervo->DarPosicion3D()).Modulo()
                            : 0.0f;
    CMundo* mundo = DarMundoCritter();
    for (auto* nodo = mundo ? mundo->DarCritters().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        const CCritter* otro = nodo->elemento;
        if (otro == ciervo || otro->DarDefUnidad() != ciervo->DarDefUnidad() ||
            EstaParado(otro)) {
            continue;
        }
        const float distancia = otro->DarPosicion3D().Restar(ciervo->DarPosicion3D()).Modulo();
        if (!candidato || distancia < mejor) {
            candidato = otro;
            mejor = distancia;
        }
    }
    // Only the old leader can be standing here, as the loop passes over standing critters.
    if (candidato && EstaParado(candidato)) {
        candidato = nullptr;
    }
    const bool cerca = candidato && Distancia2(candidato->DarPosicion2D(),
                                               ciervo->DarPosicion2D()) <= kRadioLider * kRadioLider;
    idLider = cerca ? candidato->DarHandle() : -1;
}

// The deer itself is not left out of the list: a "CIERVO" that already follows and has come within
// 0.8 finds its own mark here, and DecidirSeguir then ends the following.
bool CCerebroCiervo::LiderLibre() const {
    CMundo* mundo = DarMundoCritter();
    for (auto* nodo = mundo ? mundo->DarCritters().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        if (!CCritter::EsDeClase(nodo->elemento->DarDefUnidad(), "CIERVO")) {
            continue;
        }
        const auto* otro = dynamic_cast<const CCerebroCiervo*>(nodo->elemento->DarCerebro());
        if (otro && otro->EstaSiguiendo() && otro->DarIdLider() == idLider) {
            return false;
        }
    }
    return true;
}

bool CCerebroCiervo::HayCritterCerca(float distancia) const {
    const CCritter* ciervo = DarCritter();
    CMundo* mundo = DarMundoCritter();
    for (auto* nodo = mundo ? mundo->DarCritters().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        if (nodo->elemento != ciervo &&
            Distancia2(nodo->elemento->DarPosicion2D(), ciervo->DarPosicion2D()) <
                distancia * distancia) {
            return true;
        }
    }
    return false;
}

// Goes through all critters without stopping at the first, so with several ahead the last one in
// the list that qualifies gives the sidestep.
void CCerebroCiervo::Esquivar() {
    CCritter* ciervo = DarCritter();
    CMundo* mundo = DarMundoCritter();
    if (Parado() || !mundo) {
        return;
    }
    const float limite = kDistanciaEsquiva * kDistanciaEsquiva;
    for (auto* nodo = mundo->DarCritters().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TVector2D aqui = ciervo->DarPosicion2D();
        const CCritter* otro = nodo->elemento;
        if (otro == ciervo || Distancia2(otro->DarPosicion2D(), aqui) >= limite) {
            continue;
        }
        // With a critter this close to the goal, the goal counts as reached. Moving destino here
        // also makes t zero below, so no sidestep follows.
        if (Distancia2(destino, aqui) < limite) {
            destino = aqui;
            puntoEsquiva = TVector2D{};
            ciervo->Parar();
        }
        const TVector2D c = otro->DarPosicion2D().Diferencia(aqui);
        const TVector2D t = destino.Diferencia(aqui);
        // A product of 0 or less means the critter is level with the deer or behind its way, where
        // it blocks nothing.
        if (t.ProductoEscalar(c) <= 0.0f || Parado()) {
            continue;
        }
        // Of the two perpendiculars to c this takes the one leaning towards the goal. With t = (1,
        // 0) and c = (0.5, 0.1) the test gives -0.1, so giro is (0.1, -0.5), away from the
        // critter's side.
        const TVector2D giro =
            t.z * c.x - t.x * c.z > 0.0f ? CrearVector2D(-c.z, c.x) : CrearVector2D(c.z, -c.x);
        puntoEsquiva = aqui.Sumar(giro);
        if (!DentroDelMapa(puntoEsquiva)) {
            continue;
        }
        const float hacia = std::atan2(giro.z, giro.x);
        if (DiferenciaAngulos(ciervo->DarAngulo(), hacia) > kToleranciaRumbo) {
            (void)ciervo->OrdenMoverGirando(puntoEsquiva, kSobreSuelo);
        } else {
            (void)ciervo->OrdenMover(puntoEsquiva, kSobreSuelo);
        }
        esquivando = 1;
    }
}

// The order of the fields is the layout of the block, the same for saving and loading; a field put
// in between shifts those after it.
int CCerebroCiervo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CCerebroCritter::Serializar(archivo, contexto);
    Pasar(archivo, &resultado, &inicioEspera);
    Pasar(archivo, &resultado, &duracionEspera);
    Pasar(archivo, &resultado, &puntoEsquiva);
    Pasar(archivo, &resultado, &destino);
    Pasar(archivo, &resultado, &desplazamiento);
    Pasar(archivo, &resultado, &idLider);
    Pasar(archivo, &resultado, &esperando);
    Pasar(archivo, &resultado, &siguiendo);
    Pasar(archivo, &resultado, &esquivando);
    CerrarBloque(archivo, &resultado);
    return resultado;
}
