/*
 * Drives a squirrel that rests and strolls around a home point and runs from nearby troops.
 * Actualizar counts ticks and every so often runs PasoEstado, which dispatches on estado; the
 * handlers refresh the threat list with Percibir and pass to Huir when it is not empty. Huir tries
 * the forest, then open ground, then a sweep of directions, and each choice fills destino before
 * Correr issues the move. Later steps compare the position with destino to notice the arrival.
 * Threats are kept as handles and looked up again through BuscarTropa when needed.
 */
#include "troops/CerebroArdilla.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/Archivo.h"
#include "map/MapaLogico.h"
#include "movement/Movimiento.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Aleatorio.h"
#include "troops/Critter.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDosPi = 2.0f * kPi;
constexpr float kGrado = kPi / 180.0f;
// The state machine runs once per this many updates, and the rest and field timers are lowered by
// the same amount at each step.
constexpr int32_t kTicksEntrePasos = 15;
constexpr int32_t kReposoInicial = 25;
constexpr int32_t kReposoVariable = 20;
// Shorter than one step, so the timer set by a flight into the open has already run out at the
// next step.
constexpr int32_t kCampoInicial = 5;
constexpr float kRadioBase = 8.0f;
constexpr float kRadioMaximo = 40.0f;
constexpr float kCrecePanico = 1.7f;
constexpr float kMargenAlarma = 0.01f;
constexpr int kCasillasBosque = 6;
constexpr float kLargoHuida = 5.0f;
constexpr float kMinimoHuida2 = 0.01f;
// Tolerance on each axis for being at destino. It is so tight that the move has to end practically
// on the point itself.
constexpr float kLlegada = 0.000001f;
// Walks round home: 1.5 to 4.0 away.
constexpr float kPaseoMinimo = 1.5f;
constexpr float kPaseoVariable = 2.5f;
// Speeds and turn steps (radians a tick) of walking, fleeing and running wild.
constexpr float kVelocidadPaseo = 0.1f;
constexpr float kGiroPaseo = 0.8028515f;
constexpr float kVelocidadHuida = 0.44f;
constexpr float kGiroHuida = 0.9773844f;
constexpr float kVelocidadSinControl = 0.6f;
constexpr float kGiroSinControl = 1.1519173f;
// Forest blocks the walks and the flights into the open.
constexpr uint32_t kMascaraBosque = (1u << BOSQUE_LIGERO) | (1u << BOSQUE_CERRADO);

// Indexed by the numeric value of estado, so the order here has to follow that of the ARDILLA_
// constants.
constexpr const char* kNombresEstado[] = {
    "ST_PARADO",          "ST_MOVIENDOSE",          "ST_HUYENDO_A_CAMPO",
    "ST_HUYENDO_A_BOSQUE", "ST_HUYENDO_SIN_CONTROL", "ST_ESCONDIDO",
};

TVector2D Direccion(float angulo, float largo) {
    return CrearVector2D(std::cos(angulo) * largo, std::sin(angulo) * largo);
}

// A vector against the other (a zero one on either side counts as against).
bool EsOpuesto(const TVector2D& a, const TVector2D& b) {
    const bool nulo = (a.x == 0.0f && a.z == 0.0f) || (b.x == 0.0f && b.z == 0.0f);
    return nulo || a.ProductoEscalar(b) < 0.0f;
}

// An angle in [0, 2 pi).
float Angulo02Pi(float angulo) {
    return angulo < 0.0f ? angulo + kDosPi : angulo;
}

bool CompararAngulos(float a, float b) {
    return a < b;
}

}  // namespace

const char* CCerebroArdilla::DarNombreEstado(int32_t valor) {
    const auto numero = static_cast<int32_t>(std::size(kNombresEstado));
    return valor >= 0 && valor < numero ? kNombresEstado[valor] : "";
}

// The base class goes first, and its failure is returned before any field here is touched. Home is
// not known yet: primerPaso makes the first Actualizar take it from the critter's position. A
// maxDistancia2 of -1 means that no threat has been measured.
int CCerebroArdilla::Init(CCritter* nuevoCritter) {
    const int resultado = CCerebroCritter::Init(nuevoCritter);
    if (resultado != 0) {
        return resultado;
    }
    estado = ARDILLA_PARADA;
    temporizadorReposo = kReposoInicial;
    temporizadorCampo = kCampoInicial;
    casa = destino = ultimaHuida = TVector2D{};
    anguloCasa = 0.0f;
    primerPaso = 1;
    radioAlarmaExtra = radioPanico = 0.0f;
    maxDistancia2 = -1.0f;
    ticksSiguiente = ultimoIntervalo = 0;
    std::fill(std::begin(amenazas), std::end(amenazas), -1);
    numAmenazas = 0;
    return 0;
}

// Panic and the extra radius widen the base of 8, up to 40. After two reversals of flight, for
// example, the radius is 8 + 0 + 3.4 = 11.4.
float CCerebroArdilla::DarRadioAlarma() const {
    return std::min(kRadioBase + radioAlarmaExtra + radioPanico, kRadioMaximo);
}

void CCerebroArdilla::Actualizar() {
    CCerebroCritter::Actualizar();
    CCritter* ardilla = DarCritter();
    if (!ardilla) {
        return;
    }
    if (primerPaso) {
        casa = destino = ardilla->DarPosicion2D();
        anguloCasa = ardilla->DarAngulo();
        // A random first wait keeps squirrels created together from all thinking on the same tick.
        ticksSiguiente = ultimoIntervalo = AleatorioEntero(kTicksEntrePasos);
        primerPaso = 0;
        return;
    }
    if (--ticksSiguiente > 0) {
        return;
    }
    // The first wait may be 0, which still counts as one tick elapsed.
    const int32_t transcurrido = std::max(ultimoIntervalo, 1);
    // The handlers fire when a timer equals exactly 1, so the floor of 1 is what keeps a 15-tick
    // subtraction from jumping past it. A rest of 30 becomes 15, is lowered to 14 by EnParada,
    // then 14 - 15 is raised to 1 and the walk starts.
    temporizadorReposo = std::max(temporizadorReposo - transcurrido, 1);
    temporizadorCampo = std::max(temporizadorCampo - transcurrido, 1);
    ticksSiguiente = ultimoIntervalo = kTicksEntrePasos;
    PasoEstado();
}

void CCerebroArdilla::PasoEstado() {
    switch (estado) {
    case ARDILLA_PARADA: EnParada(); break;
    case ARDILLA_MOVIENDOSE: EnMovimiento(); break;
    case ARDILLA_HUYENDO_A_CAMPO: EnHuidaACampo(); break;
    case ARDILLA_HUYENDO_A_BOSQUE:
        // No threats are looked for on the way; the squirrel vanishes from view once it reaches
        // the trees.
        if (HaLlegado()) {
            Detener();
            DarCritter()->PonerVisible(false);
            estado = ARDILLA_ESCONDIDA;
            radioPanico = 0.0f;
        }
        break;
    case ARDILLA_HUYENDO_SIN_CONTROL: EnHuidaSinControl(); break;
    case ARDILLA_ESCONDIDA:
        // Percibir still uses the radius widened by BuscarBosque, so the squirrel stays hidden
        // until the troops that scared it have moved off. The extra is dropped on leaving.
        Percibir();
        if (numAmenazas == 0) {
            radioAlarmaExtra = 0.0f;
            Salir();
        }
        break;
    default: break;
    }
}

void CCerebroArdilla::EnParada() {
    Percibir();
    if (numAmenazas > 0) {
        Huir();
    } else if (temporizadorReposo-- == 1) {
        IniciarPaseo();
    }
}

void CCerebroArdilla::EnMovimiento() {
    Percibir();
    if (numAmenazas > 0) {
        Huir();
    } else if (HaLlegado()) {
        Detener();
        Sentarse();
    }
}

// Arriving stops the run but does not end the state: the timer does, at the next step. If threats
// remain, Huir is called without passing through Sentarse, so radioPanico keeps building up over a
// chain of flights.
void CCerebroArdilla::EnHuidaACampo() {
    if (HaLlegado()) {
        Detener();
    }
    if (temporizadorCampo-- != 1) {
        return;
    }
    Percibir();
    if (numAmenazas > 0) {
        Huir();
        return;
    }
    Detener();
    // The place where the flight ended becomes the new home, and later walks start from here.
    casa = DarCritter()->DarPosicion2D();
    anguloCasa = DarCritter()->DarAngulo();
    Sentarse();
}

// Threats are ignored until the run is complete; then the spot becomes home and the surroundings
// are checked again.
void CCerebroArdilla::EnHuidaSinControl() {
    if (!HaLlegado()) {
        return;
    }
    Detener();
    casa = DarCritter()->DarPosicion2D();
    anguloCasa = DarCritter()->DarAngulo();
    Percibir();
    if (numAmenazas > 0) {
        Huir();
    } else {
        Sentarse();
    }
}

void CCerebroArdilla::Sentarse() {
    estado = ARDILLA_PARADA;
    radioPanico = 0.0f;
    temporizadorReposo = AleatorioEntero(kReposoVariable) + kReposoInicial;
}

void CCerebroArdilla::Detener() {
    CCritter* ardilla = DarCritter();
    ardilla->Parar();
    if (ardilla->DarCuerpo()) {
        ardilla->DarCuerpo()->PonerReposo();
    }
}

// Compares with destino, so whoever starts a move must set destino first.
bool CCerebroArdilla::HaLlegado() const {
    const TVector2D aqui = DarCritter()->DarPosicion2D();
    return std::fabs(aqui.x - destino.x) < kLlegada && std::fabs(aqui.z - destino.z) < kLlegada;
}

// Sends the critter to destino, which the caller must have set. Speed and turn step are set before
// the order and differ between strolling and fleeing.
void CCerebroArdilla::Correr(float velocidad, float giro) {
    CCritter* ardilla = DarCritter();
    if (CMovimiento* movimiento = ardilla->DarMovimientoBase()) {
        movimiento->PonerVelocidad(velocidad);
        movimiento->PonerVelocidadGiro(giro);
    }
    (void)ardilla->OrdenMoverGirando(destino, kSobreSuelo);
}

void CCerebroArdilla::IniciarPaseo() {
    const float angulo = AleatorioReal(kDosPi) + anguloCasa;
    const float distancia = AleatorioReal(kPaseoVariable) + kPaseoMinimo;
    (void)TrazarLinea(casa, casa.Sumar(Direccion(angulo, distancia)), kMascaraBosque, &destino);
    Correr(kVelocidadPaseo, kGiroPaseo);
    estado = ARDILLA_MOVIENDOSE;
    radioPanico = 0.0f;
}

// Hiding did not change casa, so the squirrel walks back to the home it had before entering the
// forest.
void CCerebroArdilla::Salir() {
    DarCritter()->PonerVisible(true);
    destino = casa;
    Correr(kVelocidadPaseo, kGiroPaseo);
    estado = ARDILLA_MOVIENDOSE;
    radioPanico = 0.0f;
}

// Returns null when there is no world, the handle is -1 or the entity is no longer in the table,
// so callers must check the result.
CTropa* CCerebroArdilla::BuscarTropa(int32_t id) const {
    CMundo* mundo = DarMundoCritter();
    CEnte* ente = mundo && id != -1 ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente ? ente->ComoTropa() : nullptr;
}

// Rebuilds the threat list from scratch. Without a map it stays empty, so code reached through
// Huir can rely on having a map. When more troops are in range than the array holds, the first
// ones in the list's order are kept, not the nearest.
void CCerebroArdilla::Percibir() {
    std::fill(std::begin(amenazas), std::end(amenazas), -1);
    numAmenazas = 0;
    maxDistancia2 = -1.0f;
    CCritter* ardilla = DarCritter();
    CMapaLogico* mapa = ardilla->DarMapa();
    if (!mapa) {
        return;
    }
    const float radio = DarRadioAlarma();
    const TVector2D aqui = ardilla->DarPosicion2D();
    CListaEntes tropas;
    mapa->BuscarTropasEnRadio(aqui, &tropas, radio);
    for (auto* nodo = tropas.DarCabeza(); nodo && numAmenazas < kMaxAmenazasArdilla;
         nodo = nodo->siguiente) {
        const float distancia2 = nodo->elemento->DarPosicion2D().Diferencia(aqui).ModuloCuadrado();
        if (distancia2 <= radio * radio) {
            amenazas[numAmenazas++] = nodo->elemento->DarHandle();
            maxDistancia2 = std::max(maxDistancia2, distancia2);
        }
    }
}

// When BuscarHuidaCampo fails with cerca still false, a threat could not be looked up; estado is
// left alone and a later step tries again. The circular search runs only when the way into the
// open is blocked almost at once.
void CCerebroArdilla::Huir() {
    if (BuscarBosque()) {
        return;
    }
    bool cerca = false;
    if (BuscarHuidaCampo(&cerca) || !cerca) {
        return;
    }
    BuscarHuidaCircular();
}

bool CCerebroArdilla::BuscarBosque() {
    const CCritter* ardilla = DarCritter();
    const CMapaLogico* mapa = ardilla->DarMapa();
    const TVector2D aqui = ardilla->DarPosicion2D();
    // The window is cut to the map and its upper ends are exclusive. At x = 10.5 it covers tiles 4
    // to 15.
    const int x0 = std::max(static_cast<int>(aqui.x - kCasillasBosque), 0);
    const int x1 = std::min(static_cast<int>(aqui.x + kCasillasBosque), mapa->DarAncho());
    const int z0 = std::max(static_cast<int>(aqui.z - kCasillasBosque), 0);
    const int z1 = std::min(static_cast<int>(aqui.z + kCasillasBosque), mapa->DarAlto());
    float mejor = -1.0f;
    TVector2D bosque;
    for (int x = x0; x < x1; x++) {
        for (int z = z0; z < z1; z++) {
            const uint8_t terreno = mapa->DarTerreno(x, z);
            if (terreno != BOSQUE_LIGERO && terreno != BOSQUE_CERRADO) {
                continue;
            }
            const TVector2D centro = CrearVector2D(x + 0.5f, z + 0.5f);
            const float distancia2 = centro.Diferencia(aqui).ModuloCuadrado();
            // Keeps the farthest forest tile of the window, not the nearest. If the line to that
            // one is blocked, the search fails without trying another.
            if (distancia2 > mejor) {
                mejor = distancia2;
                bosque = centro;
            }
        }
    }
    if (mejor < 0.0f || !TrazarLinea(aqui, bosque, 0, nullptr)) {
        return false;
    }
    // The troops that will still be in sight from the forest keep the squirrel hidden.
    float masLejos = 0.0f;
    for (int32_t i = 0; i < numAmenazas; i++) {
        if (const CTropa* tropa = BuscarTropa(amenazas[i])) {
            const float distancia = tropa->DarPosicion2D().Diferencia(bosque).Modulo();
            masLejos = std::max(masLejos, distancia - kRadioBase);
        }
    }
    // Measured from the forest, not from here. A troop 11 away from the hiding place gives 11 - 8
    // + 0.01 = 3.01, hence a radius of 11.01 that just includes it; the margin keeps it from
    // falling on the edge.
    radioAlarmaExtra = masLejos + kMargenAlarma;
    destino = bosque;
    Correr(kVelocidadHuida, kGiroHuida);
    estado = ARDILLA_HUYENDO_A_BOSQUE;
    radioPanico = 0.0f;
    return true;
}

// Picks a direction away from the threats and runs up to 5 units that way, stopping short at
// forest or other obstacles. Returns true once the run is under way; cerca is set when the
// obstacle is too close to be worth running.
bool CCerebroArdilla::BuscarHuidaCampo(bool* cerca) {
    *cerca = false;
    const CCritter* ardilla = DarCritter();
    const TVector2D aqui = ardilla->DarPosicion2D();
    float angulos[kMaxAmenazasArdilla];
    TVector2D huida;
    for (int32_t i = 0; i < numAmenazas; i++) {
        const CTropa* tropa = BuscarTropa(amenazas[i]);
        if (!tropa) {
            return false;
        }
        const TVector2D hacia = tropa->DarPosicion2D().Diferencia(aqui);
        angulos[i] = Angulo02Pi(std::atan2(hacia.z, hacia.x));
        huida = hacia.Escalar(-1.0f);
    }
    if (numAmenazas == 1) {
        const float largo = huida.Modulo();
        // A troop standing on the squirrel gives no direction, and dividing by its distance would
        // fail, so the flight is left at zero.
        huida = largo < kLlegada ? TVector2D{} : huida.Escalar(kLargoHuida / largo);
    } else {
        // With several threats the squirrel runs through the middle of the widest gap between
        // neighbouring directions. The last gap wraps round to the first angle plus a full turn:
        // for threats at 0, 90 and 180 degrees the gaps are 90, 90 and 180, and the flight goes to
        // 270.
        std::sort(angulos, angulos + numAmenazas, CompararAngulos);
        float hueco = -1.0f;
        float medio = 0.0f;
        for (int32_t i = 0; i < numAmenazas; i++) {
            const float desde = angulos[i];
            const float hasta = i + 1 < numAmenazas ? angulos[i + 1] : angulos[0] + kDosPi;
            if (hasta - desde > hueco) {
                hueco = hasta - desde;
                medio = desde + hueco / 2.0f;
            }
        }
        huida = Direccion(medio, kLargoHuida);
    }
    // ultimaHuida starts at zero, which counts as opposite, so the first flight already raises the
    // radius from 8 to 9.7.
    if (EsOpuesto(huida, ultimaHuida)) {
        radioPanico += kCrecePanico;
    }
    ultimaHuida = huida;
    (void)TrazarLinea(aqui, aqui.Sumar(huida), kMascaraBosque, &destino);
    // Less than 0.1 units of free way counts as blocked.
    if (destino.Diferencia(aqui).ModuloCuadrado() < kMinimoHuida2) {
        *cerca = true;
        return false;
    }
    Correr(kVelocidadHuida, kGiroHuida);
    estado = ARDILLA_HUYENDO_A_CAMPO;
    temporizadorCampo = kCampoInicial;
    return true;
}

// Last resort: tries lines reaching 8 beyond the farthest threat, so a threat 6 away gives a
// length of 14. The sweep starts at the positive x axis and opens one degree at a time to both
// sides, without regard to where the threats are. The first free line wins; if none is free, the
// longest blocked one is followed to its cut.
void CCerebroArdilla::BuscarHuidaCircular() {
    const TVector2D aqui = DarCritter()->DarPosicion2D();
    const float largo = std::sqrt(std::max(maxDistancia2, 0.0f)) + kRadioBase;
    float mejor = -1.0f;
    TVector2D masLejano = aqui;
    bool libre = false;
    for (int grados = 0; grados <= 180 && !libre; grados++) {
        for (const float angulo : {grados * kGrado, kDosPi - grados * kGrado}) {
            TVector2D corte;
            if (TrazarLinea(aqui, aqui.Sumar(Direccion(angulo, largo)), kMascaraBosque, &corte)) {
                masLejano = corte;
                libre = true;
                break;
            }
            const float distancia2 = corte.Diferencia(aqui).ModuloCuadrado();
            if (distancia2 > mejor) {
                mejor = distancia2;
                masLejano = corte;
            }
        }
    }
    destino = masLejano;
    Correr(kVelocidadSinControl, kGiroSinControl);
    radioPanico = 0.0f;
    estado = ARDILLA_HUYENDO_SIN_CONTROL;
}

// The order of the calls is the layout of the saved block, so moving a field breaks existing
// saves.
int CCerebroArdilla::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CCerebroCritter::Serializar(archivo, contexto);
    Pasar(archivo, &resultado, &estado);
    Pasar(archivo, &resultado, &temporizadorReposo);
    Pasar(archivo, &resultado, &temporizadorCampo);
    Pasar(archivo, &resultado, &casa);
    Pasar(archivo, &resultado, &anguloCasa);
    Pasar(archivo, &resultado, &destino);
    Pasar(archivo, &resultado, &ultimaHuida);
    Pasar(archivo, &resultado, &primerPaso);
    Pasar(archivo, &resultado, &radioAlarmaExtra);
    Pasar(archivo, &resultado, &radioPanico);
    Pasar(archivo, &resultado, &maxDistancia2);
    Pasar(archivo, &resultado, &ticksSiguiente);
    Pasar(archivo, &resultado, &ultimoIntervalo);
    Pasar(archivo, &resultado, &numAmenazas);
    // The count is used to index the threat array, so a value outside its size is rejected.
    if (resultado == 0 && (numAmenazas < 0 || numAmenazas > kMaxAmenazasArdilla)) {
        resultado = 1;
    }
    if (resultado == 0 && !archivo->Escribiendo()) {
        // Handles are not saved. The count may be above zero after loading, but the handlers call
        // Percibir, which resets both, before they use the list.
        std::fill(std::begin(amenazas), std::end(amenazas), -1);
    }
    CerrarBloque(archivo, &resultado);
    return resultado;
}
