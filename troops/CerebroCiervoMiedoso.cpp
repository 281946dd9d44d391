/*
 * Runs a deer that flees from troops and otherwise grazes, follows others and keeps its spacing.
 * Actualizar checks for threats first, then catches alarm from fleeing deer, and at its
 * destination chooses where to graze; the spacing check runs last. These steps talk through
 * destino and the state marks: each sets destino, and a destino equal to the deer's position means
 * there is nowhere to go. Most steps are held back by random countdowns, so a false result may
 * only mean that it was not their turn. Threats are kept as ids in two lists that swap roles at
 * each check.
 */
#include "troops/CerebroCiervoMiedoso.h"

#include <algorithm>
#include <cmath>

#include "base/Archivo.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "movement/Movimiento.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Aleatorio.h"
#include "troops/Critter.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// The brain's own conversions: its results are simulation state, so they stay as they are.
constexpr float kAGrados = 57.295647f;
constexpr float kARadianes = 0.017453333f;
constexpr int32_t kEsperaPaso = 10;
// Applied to the definition's speed: a deer of speed 0.1 flees at 0.35.
constexpr float kFactorHuida = 3.5f;
constexpr float kRadioInicial = 20.0f;
constexpr float kRadioVariable = 5.0f;
constexpr float kContagio = 0.1f;
constexpr float kRadioBusqueda = 10.0f;
constexpr float kCerca2 = 64.0f;      // within 8: noticed at once
constexpr float kManadaMin2 = 16.0f;  // the herd: 4 to 8 away
constexpr float kManadaMax2 = 64.0f;
constexpr float kRumboManada = 70.0f;
// Per axis, so arrival means practically the same point; merely coming near does not count.
constexpr float kLlegada = 0.000001f;
// The flight from one troop.
constexpr float kGiroLibre = 75.0f;
constexpr float kLargoHuida = 5.5f;
constexpr float kLargoMinimo = 1.2f;
constexpr float kAbanico = 40.0f;
constexpr int kMaxIntentos = 30;
constexpr float kPesoInicial = 0.5f;
constexpr float kPasoPeso = 0.05f;
constexpr int kMaxFallosUno = 20;
// The flight from several troops.
constexpr float kCercaVarios2 = 7.5625f;
constexpr float kAbanicoHueco = 10.0f;
constexpr int kMaxFallosHueco = 12;
// The herd's pull on a flight.
constexpr float kPesoPropio = 0.8f;
constexpr float kPesoManada = 0.2f;
// Grazing and spacing.
constexpr int32_t kProbabilidadDescanso = 5;
constexpr int32_t kDescansoVariable = 390;
constexpr int32_t kDescansoMinimo = 10;
constexpr float kDesvioSeguir = 4.0f;
constexpr float kDesvioPastar = 2.5f;
constexpr float kHueco = 0.5f;
constexpr float kGiroApartarse = 80.0f;
constexpr float kPasoApartarse = 1.5f;

// The direction of the vector in degrees, 0 to 360.
float Grados(const TVector2D& v) {
    // atan2 gives -180 to 180; a troop at -90 comes out as 270, which the sort by angle and the
    // gap widths rely on.
    const float grados = std::atan2(v.z, v.x) * kAGrados;
    return grados < 0.0f ? grados + 360.0f : grados;
}

// The difference of two angles in degrees, folded into 0 to 180.
float Diferencia(float a, float b) {
    // 350 and 10 differ by 340, which folds to 20.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

TVector2D Unitario(const TVector2D& v) {
    const float largo = v.Modulo();
    // A zero vector has no direction and stays zero, which avoids dividing by 0 when two positions
    // coincide.
    return largo > 0.0f ? v.Escalar(1.0f / largo) : TVector2D{};
}

TVector2D Rumbo(float grados) {
    const float radianes = grados * kARadianes;
    return CrearVector2D(std::cos(radianes), std::sin(radianes));
}

// A random offset of up to the value each way, x drawn first.
TVector2D Desvio(float maximo) {
    const float x = maximo - AleatorioReal(2.0f * maximo);
    const float z = maximo - AleatorioReal(2.0f * maximo);
    return CrearVector2D(x, z);
}

// A gap between two troops next in angle, as the flight from several looks at it.
struct THueco {
    // Angles are in degrees and may pass 360. medio is the current aim: it starts in the middle
    // and moves as tries fail, while alto and bajo keep the last aims on either side of it.
    float inicio = 0.0f;
    float ancho = 0.0f;
    float medio = 0.0f;
    float alto = 0.0f;
    float bajo = 0.0f;
    float factor = 0.0f;  // |j - i| / ((|deer - i| + |deer - j|) x 360)
    float puntuacion = 0.0f;
    int fallos = 0;
};

struct TAmenaza {
    TVector2D posicion;
    float distancia2 = 0.0f;
    float angulo = 0.0f;
};

// Orders the threats by angle, so that neighbours in the sorted list enclose a gap.
bool CompararHuecos(const TAmenaza& a, const TAmenaza& b) {
    return a.angulo < b.angulo;
}

}  // namespace

int CCerebroCiervoMiedoso::Init(CCritter* nuevoCritter) {
    const int resultado = CCerebroCritter::Init(nuevoCritter);
    if (resultado != 0) {
        return resultado;
    }
    listaActual = 0;
    idSeguido = -1;
    const TDefUnidad* definicion = nuevoCritter ? nuevoCritter->DarDefUnidad() : nullptr;
    // Without a definition the flight speed is 0.
    velocidadHuida = definicion ? definicion->velocidad * kFactorHuida : 0.0f;
    radioAlarmaBase = radioAlarma = kRadioInicial;
    contadorReposo = contadorAmenaza = contadorContagio = contadorPastar = contadorEspaciar = 0;
    // The position is taken at the first update, not here; until then destino is the origin and
    // says nothing about where the deer stands.
    primerPaso = 1;
    siguiendo = huyendo = apartandose = sobresaltado = descansando = apretado = 0;
    destino = TVector2D{};
    listas[0].Init();
    listas[1].Init();
    contadas.clear();
    return 0;
}

void CCerebroCiervoMiedoso::End() {
    listas[0].Vaciar();
    listas[1].Vaciar();
    contadas.clear();
    CCerebroCritter::End();
}

// Holds a step back for a random number of calls. A draw of 4 makes the next four calls return
// false and the fifth true, with a new draw. It counts calls, not ticks: a step called twice in a
// tick runs its counter down twice as fast.
bool CCerebroCiervoMiedoso::Toca(int32_t* contador) {
    if (*contador > 0) {
        (*contador)--;
        return false;
    }
    *contador = AleatorioEntero(kEsperaPaso);
    return true;
}

bool CCerebroCiervoMiedoso::EnDestino() const {
    const TVector2D aqui = DarCritter()->DarPosicion2D();
    return std::fabs(aqui.x - destino.x) < kLlegada && std::fabs(aqui.z - destino.z) < kLlegada;
}

void CCerebroCiervoMiedoso::Caminar(float velocidad) {
    CCritter* ciervo = DarCritter();
    if (CMovimiento* movimiento = ciervo->DarMovimientoBase()) {
        // Walk and flight share one movement, so the speed is set before each order; otherwise a
        // grazing deer would keep the speed of its last flight.
        movimiento->PonerVelocidad(velocidad);
    }
    (void)ciervo->OrdenMoverGirando(destino, kSobreSuelo);
}

void CCerebroCiervoMiedoso::Detener() {
    CCritter* ciervo = DarCritter();
    ciervo->Parar();
    if (ciervo->DarCuerpo()) {
        ciervo->DarCuerpo()->PonerReposo();
    }
}

// An ongoing flight is not forced to re-aim each time: the first check passes forzar only when the
// deer is not fleeing. At the destination the check is forced, since the old flight is used up.
void CCerebroCiervoMiedoso::Actualizar() {
    CCerebroCritter::Actualizar();
    CCritter* ciervo = DarCritter();
    if (!ciervo) {
        return;
    }
    if (primerPaso) {
        destino = ciervo->DarPosicion2D();
        primerPaso = 0;
    }
    if (DetectarAmenaza(!huyendo)) {
        Caminar(velocidadHuida);
        // A flight overrides rest, following and stepping apart, so none of them steers the deer
        // afterwards.
        descansando = siguiendo = apartandose = 0;
    } else if (!apartandose && !huyendo) {
        ContagiarAlarma();
    }
    const float velocidad = ciervo->DarDefUnidad()->velocidad;
    if (EnDestino()) {
        // Kept to tell whether the steps below chose somewhere new. If not, the deer has nowhere
        // to go and all walking states end.
        const TVector2D antes = destino;
        if (!DetectarAmenaza(true) && !huyendo && !apartandose) {
            Pastar();
            Espaciar();
        }
        if (destino.x != antes.x || destino.z != antes.z) {
            if (huyendo) {
                siguiendo = 0;
            }
            Caminar(huyendo ? velocidadHuida : velocidad);
        } else {
            huyendo = siguiendo = apartandose = 0;
            Detener();
        }
    }
    // Runs while walking too, so a deer on its way still reacts to neighbours. The arrival test is
    // repeated because Espaciar may have put destino back to where the deer stands.
    if (!huyendo && !apartandose) {
        Espaciar();
        if (EnDestino()) {
            siguiendo = apartandose = huyendo = 0;
            Detener();
        }
    }
}

// Null for -1, for an id no longer in the table and for an entity that is not a troop, so callers
// must test the result.
const CTropa* CCerebroCiervoMiedoso::BuscarTropa(int32_t id) const {
    CMundo* mundo = DarMundoCritter();
    CEnte* ente = mundo && id != -1 ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente ? ente->ComoTropa() : nullptr;
}

// Within 8 a troop counts at once, and startles the deer if the last check did not list it.
// Farther out it counts only on its second check in a row: a troop 9 away (81, over 64 but under
// 20 x 20) is just listed the first time.
void CCerebroCiervoMiedoso::AnotarTropa(const CEnte* tropa, float distancia2,
                                        const CLista<int32_t>& anterior) {
    const int32_t id = tropa->DarHandle();
    const bool vista = anterior.Buscar(id) != nullptr;
    CLista<int32_t>& actual = listas[listaActual];
    if (distancia2 <= kCerca2) {
        (void)actual.Anyadir(id);
        contadas.push_back(id);
        if (!vista) {
            sobresaltado = 1;
        }
    } else if (distancia2 <= radioAlarma * radioAlarma) {
        // Seen now, a threat from the next check on if it stays.
        (void)actual.Anyadir(id);
        if (vista) {
            contadas.push_back(id);
        }
    }
}

bool CCerebroCiervoMiedoso::DetectarAmenaza(bool forzar) {
    if (!Toca(&contadorAmenaza)) {
        return false;
    }
    CCritter* ciervo = DarCritter();
    // The list filled last time becomes the previous one, and the older one is emptied for reuse.
    // Emptying before the swap would lose the memory that AnotarTropa compares with.
    listaActual = 1 - listaActual;
    listas[listaActual].Vaciar();
    contadas.clear();
    sobresaltado = 0;
    const CLista<int32_t>& anterior = listas[1 - listaActual];
    const TVector2D aqui = ciervo->DarPosicion2D();
    if (CMapaLogico* mapa = ciervo->DarMapa()) {
        CListaEntes tropas;
        mapa->BuscarTropasEnRadio(aqui, &tropas, kRadioBusqueda);
        for (auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
            AnotarTropa(nodo->elemento, Distancia2(nodo->elemento->DarPosicion2D(), aqui),
                        anterior);
        }
    }
    // Nothing counts: the flight ends and a new radius from 20 up is drawn. Setting both radii
    // alike also wipes out a caught alarm, so the deer can alarm others again.
    if (contadas.empty()) {
        huyendo = 0;
        radioAlarmaBase = radioAlarma = kRadioInicial + AleatorioReal(kRadioVariable);
        return false;
    }
    // A deer already running keeps its course while no new troop comes near; a new aim at every
    // check would make it zigzag.
    if (!forzar && !sobresaltado) {
        return false;
    }
    if (contadas.size() >= 2) {
        HuirDeVarios();
    } else if (const CTropa* tropa = BuscarTropa(contadas.front())) {
        HuirDeUno(tropa);
    }
    // The flights may give up with their last, blocked aim in destino. This puts it back to the
    // deer's position and reports no flight, so a cornered deer does not run.
    huyendo = DestinoValido(true) ? 1 : 0;
    return huyendo != 0;
}

// Valid means on the map with a free straight line from here; the line is traced only for a point
// on the map. With reiniciar a bad destino becomes the present position, which Actualizar takes as
// arrived.
bool CCerebroCiervoMiedoso::DestinoValido(bool reiniciar) {
    const TVector2D aqui = DarCritter()->DarPosicion2D();
    const bool valido = DentroDelMapa(destino) && TrazarLinea(aqui, destino, 0, nullptr);
    if (!valido && reiniciar) {
        destino = aqui;
    }
    return valido;
}

// A result that is not null is sure to have a brain of this class, so callers use CerebroDe on it
// without testing again. The type is checked before the static_cast, which checks nothing itself.
const CCritter* CCerebroCiervoMiedoso::OtroCiervo(const CEnte* ente) const {
    const CCritter* ciervo = DarCritter();
    if (!ente || ente == ciervo || ente->DarTipo() != TIPO_CRITTER) {
        return nullptr;
    }
    const auto* otro = static_cast<const CCritter*>(ente);
    return otro->DarDefUnidad() == ciervo->DarDefUnidad() && CerebroDe(otro) ? otro : nullptr;
}

const CCerebroCiervoMiedoso* CCerebroCiervoMiedoso::CerebroDe(const CCritter* critter) {
    return critter ? dynamic_cast<const CCerebroCiervoMiedoso*>(critter->DarCerebro()) : nullptr;
}

// Averages the destinations of the fleeing deer, not their headings: goals (10, 4) and (14, 8)
// give (12, 6). Only those 4 to 8 away and heading within 70 degrees of this one count. Without
// any, *punto is left untouched.
bool CCerebroCiervoMiedoso::DarDireccionManada(TVector2D* punto) const {
    const CCritter* ciervo = DarCritter();
    CMapaLogico* mapa = ciervo->DarMapa();
    if (!mapa) {
        return false;
    }
    const TVector2D aqui = ciervo->DarPosicion2D();
    const float rumbo = ciervo->DarAngulo() * kAGrados;
    CListaEntes critters;
    mapa->BuscarEnRadio(aqui, &critters, LISTA_CRITTERS, -1, kRadioBusqueda);
    TVector2D suma;
    int numero = 0;
    for (auto* nodo = critters.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CCritter* otro = OtroCiervo(nodo->elemento);
        if (!otro) {
            continue;
        }
        const float distancia2 = Distancia2(otro->DarPosicion2D(), aqui);
        const CCerebroCiervoMiedoso* suyo = CerebroDe(otro);
        if (distancia2 >= kManadaMin2 && distancia2 <= kManadaMax2 && suyo->EstaHuyendo() &&
            Diferencia(otro->DarAngulo() * kAGrados, rumbo) < kRumboManada) {
            suma = suma.Sumar(suyo->DarDestino());
            numero++;
        }
    }
    if (numero == 0) {
        return false;
    }
    *punto = suma.Escalar(1.0f / static_cast<float>(numero));
    return true;
}

void CCerebroCiervoMiedoso::DestinoHuida(float aim, float largo, bool conManada,
                                         const TVector2D& manada) {
    const TVector2D aqui = DarCritter()->DarPosicion2D();
    const TVector2D u = Rumbo(aim);
    if (!conManada) {
        destino = aqui.Sumar(u.Escalar(largo));
        return;
    }
    const TVector2D v = Unitario(manada.Diferencia(aqui));
    // The weights add up to 1, so the full length is reached only when both directions agree. At
    // right angles the sum is about 0.82 long, and a flight of 5.5 shrinks to about 4.5.
    destino = aqui.Sumar(u.Escalar(kPesoPropio).Sumar(v.Escalar(kPesoManada)).Escalar(largo));
}

void CCerebroCiervoMiedoso::HuirDeUno(const CTropa* tropa) {
    const CCritter* ciervo = DarCritter();
    const TVector2D aqui = ciervo->DarPosicion2D();
    const TVector2D hacia = tropa->DarPosicion2D().Diferencia(aqui);
    const float m = Grados(hacia);
    const float rumbo = ciervo->DarAngulo() * kAGrados;
    // A troop well off the heading lets the deer run straight on. Heading 0 with the troop at 100
    // keeps 0; with the troop at 30 the deer turns to 210, straight away from it.
    float angulo = Diferencia(m, rumbo) > kGiroLibre ? rumbo : m + 180.0f;
    const float distancia = hacia.Modulo();
    // A near troop shortens the flight so the deer soon aims again: 6 away gives 5.5, 3 away 1.5,
    // and 2 away the minimum 1.2.
    const float largo =
        distancia < kLargoHuida ? std::max(0.5f * distancia, kLargoMinimo) : kLargoHuida;
    TVector2D manada;
    const bool conManada = DarDireccionManada(&manada);
    int fallos = 0;
    // Each failed try adds a failure, so it is the limit of 20 failures that ends the loop.
    for (int intento = 0; intento < kMaxIntentos && fallos < kMaxFallosUno; intento++) {
        DestinoHuida(angulo + kAbanico / 2.0f - AleatorioReal(kAbanico), largo, conManada, manada);
        if (DestinoValido(false)) {
            return;
        }
        fallos++;
        // The aims fan out from straight away, 18 degrees further every second try.
        const float peso = kPesoInicial - kPasoPeso * static_cast<float>(fallos / 2);
        // With the troop at 0 the aims after each failure are 180, 162, 198, 144, 216 and so on,
        // taking the two sides in turn. They end close to the troop's own direction, the last
        // resort.
        angulo = fallos % 2 == 1 ? m + 360.0f * (1.0f - peso) : m + 360.0f * peso;
    }
}

// Looks for the best gap between troops next in angle, then tries aims inside it. Ids that no
// longer lead to a troop are left out; if none is left, destino stays as it was.
void CCerebroCiervoMiedoso::HuirDeVarios() {
    const CCritter* ciervo = DarCritter();
    const TVector2D aqui = ciervo->DarPosicion2D();
    const float rumbo = ciervo->DarAngulo() * kAGrados;
    std::vector<TAmenaza> amenazas;
    for (int32_t id : contadas) {
        if (const CTropa* tropa = BuscarTropa(id)) {
            const TVector2D punto = tropa->DarPosicion2D();
            amenazas.push_back({punto, Distancia2(punto, aqui), Grados(punto.Diferencia(aqui))});
        }
    }
    if (amenazas.empty()) {
        return;
    }
    std::stable_sort(amenazas.begin(), amenazas.end(), CompararHuecos);
    std::vector<THueco> huecos(amenazas.size());
    float cercana2 = amenazas.front().distancia2;
    for (size_t i = 0; i < amenazas.size(); i++) {
        const TAmenaza& a = amenazas[i];
        // The last threat pairs with the first, closing the circle. From 300 round to 20 the end
        // becomes 380, so the gap is 80 wide with its middle at 340.
        const TAmenaza& b = amenazas[(i + 1) % amenazas.size()];
        cercana2 = std::min(cercana2, a.distancia2);
        THueco& hueco = huecos[i];
        hueco.inicio = a.angulo;
        const float fin = b.angulo < a.angulo ? b.angulo + 360.0f : b.angulo;
        hueco.ancho = fin - hueco.inicio;
        hueco.medio = hueco.alto = hueco.bajo = hueco.inicio + hueco.ancho / 2.0f;
        const float suma = std::sqrt(a.distancia2) + std::sqrt(b.distancia2);
        hueco.factor = suma > 0.0f ? b.posicion.Diferencia(a.posicion).Modulo() / (suma * 360.0f)
                                   : 0.0f;
        // Wide gaps, troops far apart and little turning score high. Troops 4 away at 0 and 180
        // give a factor of 1/360; with heading 90 the gap ahead scores 0.5 and the one behind 0.
        hueco.puntuacion =
            hueco.ancho * hueco.factor * (180.0f - Diferencia(hueco.medio, rumbo)) / 180.0f;
    }
    // The cut is at 2.75: a nearest troop 2.6 away gives a flight of 1.3, one 3 away the full 5.5.
    const float largo = cercana2 < kCercaVarios2
                            ? std::max(0.5f * std::sqrt(cercana2), kLargoMinimo)
                            : kLargoHuida;
    TVector2D manada;
    const bool conManada = DarDireccionManada(&manada);
    size_t anterior = huecos.size();
    for (int intento = 0; intento < kMaxIntentos; intento++) {
        size_t mejor = 0;
        for (size_t i = 1; i < huecos.size(); i++) {
            if (huecos[i].puntuacion > huecos[mejor].puntuacion) {
                mejor = i;
            }
        }
        THueco& hueco = huecos[mejor];
        // On a change of gap the range tried starts again from the current aim, so the score does
        // not count aims from an earlier turn.
        if (mejor != anterior) {
            hueco.bajo = hueco.alto = hueco.medio;
            anterior = mejor;
        }
        DestinoHuida(hueco.medio + kAbanicoHueco / 2.0f - AleatorioReal(kAbanicoHueco), largo,
                     conManada, manada);
        if (DestinoValido(false)) {
            return;
        }
        hueco.fallos++;
        const float peso = 1.0f - kPasoPeso * static_cast<float>(hueco.fallos);
        // A score of 0 passes the turn to another gap with a positive score, so one blocked gap
        // cannot use up all the tries.
        if (hueco.fallos >= kMaxFallosHueco) {
            hueco.puntuacion = 0.0f;
            continue;
        }
        // Aims move out from the middle in turns. In the gap from 300, 80 wide, they go from 340
        // to 342, 336, 346 and 332.
        if (hueco.fallos % 2 == 1) {
            hueco.medio = hueco.alto = hueco.inicio + hueco.ancho - hueco.ancho * peso / 2.0f;
        } else {
            hueco.medio = hueco.bajo = hueco.inicio + hueco.ancho * peso / 2.0f;
        }
        // The range tried is added to the width: aims at 342 and 336 make 80 count as 86. A
        // failure alone thus does not lower the score; turning further from the heading does.
        hueco.puntuacion = (hueco.ancho + hueco.alto - hueco.bajo) * hueco.factor *
                           (180.0f - Diferencia(hueco.medio, rumbo)) / 180.0f;
    }
}

// Takes over the alarm of the nearest fleeing deer 4 to 8 away, even though this one has noticed
// nothing itself.
void CCerebroCiervoMiedoso::ContagiarAlarma() {
    if (!Toca(&contadorContagio)) {
        return;
    }
    CCritter* ciervo = DarCritter();
    CMapaLogico* mapa = ciervo->DarMapa();
    if (!mapa) {
        return;
    }
    const TVector2D aqui = ciervo->DarPosicion2D();
    CListaEntes critters;
    mapa->BuscarEnRadio(aqui, &critters, LISTA_CRITTERS, -1, kRadioBusqueda);
    const CCerebroCiervoMiedoso* fuente = nullptr;
    float mejor = 0.0f;
    for (auto* nodo = critters.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CCritter* otro = OtroCiervo(nodo->elemento);
        const CCerebroCiervoMiedoso* suyo = CerebroDe(otro);
        // Equal radii mark a deer that has not caught its alarm from another. Those with the
        // raised radius are passed over, so an alarm does not spread from deer to deer without
        // end.
        if (!otro || !suyo->EstaHuyendo() || suyo->radioAlarma != suyo->radioAlarmaBase) {
            continue;
        }
        const float distancia2 = Distancia2(otro->DarPosicion2D(), aqui);
        if (distancia2 >= kManadaMin2 && distancia2 <= kManadaMax2 &&
            (!fuente || distancia2 < mejor)) {
            fuente = suyo;
            mejor = distancia2;
        }
    }
    if (!fuente) {
        return;
    }
    // The small addition is the mark itself: 20 becomes 20.1 and no longer equals the base.
    radioAlarma = radioAlarmaBase + kContagio;
    CLista<int32_t>& actual = listas[listaActual];
    // The copied ids are the previous list at the next check, so a troop the other deer saw beyond
    // 8 counts here at its first sighting.
    actual.Vaciar();
    for (auto* nodo = fuente->DarAmenazas().DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)actual.Anyadir(nodo->elemento);
    }
    huyendo = 1;
    // With destino here, Actualizar goes straight on to its arrival branch and tries a forced
    // check in the same call.
    destino = aqui;
}

// On success it also moves destino to the deer's position, cancelling any goal chosen before.
bool CCerebroCiervoMiedoso::DecidirDescanso() {
    if (AleatorioEntero(kProbabilidadDescanso) != 1) {
        return false;
    }
    descansando = 1;
    contadorReposo = AleatorioEntero(kDescansoVariable) + kDescansoMinimo;
    destino = DarCritter()->DarPosicion2D();
    return true;
}

void CCerebroCiervoMiedoso::Pastar() {
    if (!Toca(&contadorPastar)) {
        return;
    }
    if (descansando) {
        // Counted once per grazing turn, not per tick, so a rest lasts longer in ticks than its
        // counter says whenever the countdown holds turns back.
        if (--contadorReposo <= 0) {
            descansando = 0;
        }
        return;
    }
    if (DecidirDescanso()) {
        return;
    }
    const CCritter* ciervo = DarCritter();
    const TVector2D aqui = ciervo->DarPosicion2D();
    if (siguiendo) {
        if (const CCritter* seguido = BuscarCritter(idSeguido)) {
            destino = seguido->DarPosicion2D().Sumar(Desvio(kDesvioSeguir));
        } else {
            siguiendo = 0;
        }
    } else {
        CMundo* mundo = DarMundoCritter();
        // No stop at the first match: the last suitable deer in the list is the one followed, and
        // every match draws its own offset. Leaving the loop early would change both the choice
        // and the random sequence.
        for (auto* nodo = mundo ? mundo->DarCritters().DarCabeza() : nullptr; nodo;
             nodo = nodo->siguiente) {
            const CCritter* otro = OtroCiervo(nodo->elemento);
            const CCerebroCiervoMiedoso* suyo = CerebroDe(otro);
            if (!otro || suyo->EstaHuyendo() || suyo->EstaApartandose()) {
                continue;
            }
            const float distancia2 = Distancia2(otro->DarPosicion2D(), aqui);
            if (distancia2 >= kManadaMin2 && distancia2 <= kManadaMax2) {
                idSeguido = otro->DarHandle();
                destino = otro->DarPosicion2D().Sumar(Desvio(kDesvioSeguir));
                siguiendo = 1;
            }
        }
    }
    // The mark comes from the last spacing check: a crowded deer drops its leader and wanders from
    // where it stands instead of pressing further into the group.
    if (apretado) {
        siguiendo = 0;
        destino = aqui;
    }
    // Also reached when the followed deer was not found above, so the deer wanders in the same
    // turn.
    if (!siguiendo) {
        destino = destino.Sumar(Desvio(kDesvioPastar));
    }
    (void)DestinoValido(true);
}

// Looks one step ahead towards destino and reacts to the first deer less than 0.5 from that point;
// the loop then ends. A neighbour that is very close is backed away from, while one just inside
// the limit only turns the walk.
void CCerebroCiervoMiedoso::Espaciar() {
    if (!Toca(&contadorEspaciar)) {
        return;
    }
    apretado = 0;
    CCritter* ciervo = DarCritter();
    CMapaLogico* mapa = ciervo->DarMapa();
    if (!mapa) {
        return;
    }
    const float velocidad = ciervo->DarDefUnidad()->velocidad;
    const TVector2D aqui = ciervo->DarPosicion2D();
    const TVector2D paso = aqui.Sumar(Unitario(destino.Diferencia(aqui)).Escalar(velocidad));
    CListaEntes critters;
    mapa->BuscarEnRadio(aqui, &critters, LISTA_CRITTERS, -1, kRadioBusqueda);
    for (auto* nodo = critters.DarCabeza(); nodo && !apretado; nodo = nodo->siguiente) {
        const CCritter* otro = OtroCiervo(nodo->elemento);
        // Anything that is not a deer of this kind gets 0.5, which is over the limit of 0.25
        // tested next, so otro is not null beyond that test.
        const float distancia2 = otro ? Distancia2(otro->DarPosicion2D(), paso) : kHueco;
        if (distancia2 >= kHueco * kHueco) {
            continue;
        }
        apretado = 1;
        const TVector2D lejos = aqui.Diferencia(otro->DarPosicion2D());
        const float holgura = kHueco - velocidad;
        // With speed 0.1 the inner limit is 0.4. A speed of 0.5 or more leaves no inner zone, and
        // the other branch is taken.
        if (holgura > 0.0f && distancia2 < holgura * holgura) {
            apartandose = 1;
            destino = aqui.Sumar(Unitario(lejos));
            if (DestinoValido(false)) {
                if (CMovimiento* movimiento = ciervo->DarMovimientoBase()) {
                    movimiento->PonerVelocidad(velocidad);
                }
            } else {
                destino = aqui;
                apartandose = 0;
            }
        } else {
            huyendo = apartandose = siguiendo = 0;
            const float e = Grados(lejos);
            const float t = Grados(destino.Diferencia(aqui));
            // Only a goal that leads back towards the neighbour needs changing. A deer already
            // resting is moved without a new draw for rest; one that draws a rest now stays where
            // it is.
            if (Diferencia(e, t) >= 90.0f && (descansando || !DecidirDescanso())) {
                const float r = AleatorioReal(kGiroApartarse);
                // Of the two turns it takes the one nearer the old goal. With e = 180, t = 60 and
                // r = 40 the choices are 140 and 220; 140 is 80 from the goal and wins.
                const float angulo = Diferencia(e - r, t) < Diferencia(e + r, t) ? e - r : e + r;
                destino = aqui.Sumar(Rumbo(angulo).Escalar(kPasoApartarse));
                (void)DestinoValido(true);
            }
        }
        (void)ciervo->OrdenMoverGirando(destino, kSobreSuelo);
    }
}

int CCerebroCiervoMiedoso::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CCerebroCritter::Serializar(archivo, contexto);
    for (int32_t* campo : {&listaActual, &idSeguido}) {
        Pasar(archivo, &resultado, campo);
    }
    for (float* campo : {&velocidadHuida, &radioAlarmaBase, &radioAlarma}) {
        Pasar(archivo, &resultado, campo);
    }
    for (int32_t* campo : {&contadorReposo, &contadorAmenaza, &contadorContagio, &contadorPastar,
                           &contadorEspaciar}) {
        Pasar(archivo, &resultado, campo);
    }
    for (uint8_t* campo :
         {&primerPaso, &siguiendo, &huyendo, &apartandose, &sobresaltado, &descansando, &apretado}) {
        Pasar(archivo, &resultado, campo);
    }
    Pasar(archivo, &resultado, &destino);
    // listaActual indexes the two lists, so any other value is refused before it can be used.
    if (resultado == 0 && (listaActual < 0 || listaActual > 1)) {
        resultado = 1;
    }
    // Both lists are stored, as the next check compares with the current one. contadas is not:
    // each check that takes its turn rebuilds it.
    for (CLista<int32_t>& lista : listas) {
        if (resultado == 0 && archivo->SerializarListaEnteros(&lista) != 0) {
            resultado = 1;
        }
    }
    CerrarBloque(archivo, &resultado);
    return resultado;
}
