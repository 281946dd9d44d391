/*
 * Steers a flyer one tick at a time. ActualizarAvance runs the tick: VolarManiobra turns and moves
 * the soldier by the current manoeuvre, AjustarVelocidad sets the next tick's speed from the
 * height just gained or lost, and ElegirManiobra picks a new manoeuvre when the countdown ends.
 * The manoeuvres share GirarHacia for the heading, DarAlturaVuelo for the height and Avanzar for
 * the step itself. Turning in place and the spiral have ticks of their own, for the states that
 * Girar and Dispersar set. The soldier comes from Init or, after a load, from the context.
 */
#include "movement/MovimientoVolador.h"

#include <algorithm>
#include <cmath>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "movement/Direccion.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Aleatorio.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

constexpr float kGiroInicial = 0.05f;
constexpr float kVelocidadInicial = 0.2f;
// Cruising band above the ground, and the absolute band of the rise and sink manoeuvres.
constexpr float kAlturaMinima = 5.0f;
constexpr float kAlturaMaxima = 7.0f;
constexpr float kAlturaAterrizaje = 1.0f;
constexpr float kVelocidadSubida = 0.1f;
constexpr float kVelocidadLlano = 0.2f;
constexpr float kVelocidadBajada = 0.3f;
constexpr float kCambioVelocidad = 0.008f;
constexpr float kDesvioManiobra = 0.8f;
// Within 4 units the flyer stops heading straight for its target.
constexpr float kCercaObjetivo2 = 16.0f;
// Both limits are squared distances, which spares a square root: 0.04 stands for 0.2 units.
constexpr float kLlegadaAterrizaje2 = 0.040000003f;
// A turn towards the target that stays within this of it still flies straight.
constexpr float kGiroRecto = 1.0f;
constexpr float kAumentoGiro = 0.05f;
constexpr float kCuartoVuelta = 1.570796f;
constexpr float kMinimo = 1e-6f;
// The action that calls a familiar back to its master.
constexpr int32_t kAccionLlamarFamiliar = 23;

// Countdown ticks of each manoeuvre before the random part.
int32_t CuentaBase(int32_t maniobra) {
    switch (maniobra) {
        case MANIOBRA_GIRO_DERECHA:
        case MANIOBRA_GIRO_IZQUIERDA:
            return 80;
        case MANIOBRA_CIRCULO_DERECHA:
        case MANIOBRA_CIRCULO_IZQUIERDA:
            return 40;
        case MANIOBRA_RECTA:
            return 60;
        case MANIOBRA_OBJETIVO:
            return 100;
        default:
            return 50;
    }
}

// What a draw from 0 to 4 or 5 leads to after the target run or a rise or sink.
int32_t ManiobraSorteada(int32_t b) {
    static constexpr int32_t kManiobras[] = {MANIOBRA_CIRCULO_DERECHA, MANIOBRA_CIRCULO_IZQUIERDA,
                                             MANIOBRA_GIRO_DERECHA, MANIOBRA_GIRO_IZQUIERDA};
    return b >= 0 && b < 4 ? kManiobras[b] : MANIOBRA_OBJETIVO;
}

}  // namespace

int CMovimientoVolador::Init(CUnidad* nuevaUnidad) {
    (void)CMovimiento::Init();
    fVelocidadGiro = kGiroInicial;
    fVelocidad = kVelocidadInicial;
    bAterrizar = 0;
    pUnidad = nuevaUnidad;
    // With the countdown at 0, a first tick of flight without a MoverA already calls
    // ElegirManiobra, which keeps the target run while the flag is set.
    nCuentaManiobra = nPasoEspiral = nRadioEspiral = 0;
    fRumboManiobra = 0.0f;
    nManiobra = MANIOBRA_OBJETIVO;
    nFlags = FLAG_VOLADOR_HACIA_OBJETIVO;
    return 0;
}

bool CMovimientoVolador::MoverA(const TVector2D& punto, int32_t /*idMuralla*/) {
    nEstado = MOVIMIENTO_AVANZANDO;
    vPuntoObjetivo = punto;
    nManiobra = MANIOBRA_OBJETIVO;
    nCuentaManiobra = CuentaBase(MANIOBRA_OBJETIVO) + AleatorioEntero(50);
    return true;
}

void CMovimientoVolador::Dispersar(int radio) {
    nEstado = MOVIMIENTO_ESTADO3;
    nPasoEspiral = 0;
    nRadioEspiral = radio;
}

void CMovimientoVolador::Girar(float orientacion) {
    nEstado = MOVIMIENTO_GIRANDO;
    fOrientacionObjetivo = orientacion;
}

// Takes the shorter way round by bringing the difference within half a turn of zero. From 3.1 to
// -3.1 the raw difference is -6.2, which becomes about 0.083, so a step of 0.05 gives 3.15 and the
// next one -3.1 itself. The result of a full step is not normalised.
float CMovimientoVolador::GirarHacia(float actual, float deseada, bool* pasoNegativo) const {
    if (pasoNegativo) {
        *pasoNegativo = false;
    }
    float resto = deseada - actual;
    NormalizarAnguloPi(&resto);
    // Here, and wherever less than a step is left, the wanted heading itself is returned, which
    // the equality test in ActualizarGiro relies on to stop.
    if (std::fabs(resto) < kMinimo) {
        return deseada;
    }
    if (resto > 0.0f) {
        return resto >= fVelocidadGiro ? actual + fVelocidadGiro : deseada;
    }
    if (resto + fVelocidadGiro <= 0.0f) {
        if (pasoNegativo) {
            *pasoNegativo = true;
        }
        return actual - fVelocidadGiro;
    }
    return deseada;
}

const CUnidad* CMovimientoVolador::DarAmo() const {
    CMundo* mundo = pUnidad ? pUnidad->DarMundo() : nullptr;
    // The master is looked up by handle on each call, so one that has left the table gives null
    // and the flight falls back to the ground height.
    if (!mundo || pUnidad->DarIdAmo() == -1) {
        return nullptr;
    }
    CEnte* amo = mundo->DarTablaEntes().BuscarHandle(pUnidad->DarIdAmo());
    return amo ? amo->ComoUnidad() : nullptr;
}

float CMovimientoVolador::DarAlturaSuelo(const TVector2D& punto) const {
    const CMundo* mundo = pUnidad ? pUnidad->DarMundo() : nullptr;
    return mundo ? mundo->DarAlturasTerreno().DarAltura(punto.x, punto.z) : 0.0f;
}

// Moves the present height by one speed step towards the band and leaves it alone inside. With the
// ground at 2 the band is 7 to 9: at speed 0.2 a flyer at 9.5 drops to 9.3 and one at 6 rises to
// 6.2. A master's height replaces the ground, so the flyer follows it up and down.
float CMovimientoVolador::DarAlturaVuelo(const TVector2D& punto) const {
    const float altura = pUnidad->DarPosicion3D().y;
    const CUnidad* amo = DarAmo();
    const float suelo = amo ? amo->DarPosicion3D().y : DarAlturaSuelo(punto);
    if (bAterrizar) {
        // The max ends the descent exactly at ground plus 1, the height ActualizarAvance compares
        // with, and lifts a flyer below that in a single step.
        return std::max(altura - fVelocidad, suelo + kAlturaAterrizaje);
    }
    if (altura > suelo + kAlturaMaxima) {
        return std::max(altura - fVelocidad, suelo + kAlturaMinima);
    }
    if (altura < suelo + kAlturaMinima) {
        return std::min(altura + fVelocidad, suelo + kAlturaMaxima);
    }
    return altura;
}

float CMovimientoVolador::AjustarVelocidad(float cambioAltura) const {
    const float deseada = cambioAltura > 0.0f   ? kVelocidadSubida
                          : cambioAltura < 0.0f ? kVelocidadBajada
                                                : kVelocidadLlano;
    // The clamp makes the change gradual: a flyer at 0.2 that starts to climb goes to 0.192, not
    // to 0.1, and a long descent needs 13 ticks to reach 0.3.
    return std::clamp(deseada, fVelocidad - kCambioVelocidad, fVelocidad + kCambioVelocidad);
}

void CMovimientoVolador::PonerRumbo(float rumbo) {
    pUnidad->PonerAngulo(rumbo);
    pUnidad->PonerMarcasVista(pUnidad->DarMarcasVista() | MARCA_VISTA_MOVIDA);
}

void CMovimientoVolador::Avanzar(float rumbo, float altura) {
    const TVector2D punto = pUnidad->DarPosicion2D().Sumar(DireccionAngulo(rumbo).Escalar(fVelocidad));
    pUnidad->PonerPosicion(CrearVector3(punto.x, altura, punto.z));
}

void CMovimientoVolador::ActualizarAvance() {
    if (!pUnidad) {
        return;
    }
    const float alturaInicial = pUnidad->DarPosicion3D().y;
    VolarManiobra();
    fVelocidad = AjustarVelocidad(pUnidad->DarPosicion3D().y - alturaInicial);
    const TVector2D aqui = pUnidad->DarPosicion2D();
    // Landing ends at the target's ground plus 1 and within 0.2 units of the point. Exact equality
    // can hold because the descent stops on that same kind of sum.
    if (bAterrizar &&
        DarAlturaSuelo(vPuntoObjetivo) + kAlturaAterrizaje == pUnidad->DarPosicion3D().y &&
        vPuntoObjetivo.Diferencia(aqui).ModuloCuadrado() <= kLlegadaAterrizaje2) {
        nEstado = MOVIMIENTO_PARADO;
    }
    if (--nCuentaManiobra <= 0) {
        ElegirManiobra();
    }
    // Set again in each landing tick, so the flyer still heads for its target first if the landing
    // is called off.
    if (bAterrizar) {
        nFlags |= FLAG_VOLADOR_HACIA_OBJETIVO;
    }
}

void CMovimientoVolador::VolarManiobra() {
    switch (nManiobra) {
        case MANIOBRA_GIRO_DERECHA:
        case MANIOBRA_GIRO_IZQUIERDA:
            VolarGiro();
            break;
        case MANIOBRA_CIRCULO_DERECHA:
        case MANIOBRA_CIRCULO_IZQUIERDA:
            VolarCirculo();
            break;
        case MANIOBRA_RECTA:
            VolarRecto();
            break;
        case MANIOBRA_OBJETIVO:
            VolarHaciaObjetivo();
            break;
        case MANIOBRA_SUBIR:
        case MANIOBRA_BAJAR:
            VolarAltura();
            break;
        default:
            break;
    }
}

void CMovimientoVolador::VolarGiro() {
    // The heading was fixed when the turn was chosen. At 0.05 a tick the 0.8 takes 16 ticks, and
    // the rest of the countdown is straight flight.
    const float rumbo = GirarHacia(pUnidad->DarAngulo(), fRumboManiobra, nullptr);
    const TVector2D siguiente =
        pUnidad->DarPosicion2D().Sumar(DireccionAngulo(rumbo).Escalar(fVelocidad));
    Avanzar(rumbo, DarAlturaVuelo(siguiente));
    PonerRumbo(rumbo);
    if (CCuerpoUnidad* cuerpo = pUnidad->DarCuerpo()) {
        cuerpo->Volar();
    }
}

void CMovimientoVolador::VolarCirculo() {
    const bool derecha = nManiobra == MANIOBRA_CIRCULO_DERECHA;
    const float rumbo = pUnidad->DarAngulo() + (derecha ? -fVelocidadGiro : fVelocidadGiro);
    PonerRumbo(rumbo);
    const TVector2D siguiente =
        pUnidad->DarPosicion2D().Sumar(DireccionAngulo(rumbo).Escalar(fVelocidad));
    Avanzar(rumbo, DarAlturaVuelo(siguiente));
    if (CCuerpoUnidad* cuerpo = pUnidad->DarCuerpo()) {
        if (derecha) {
            cuerpo->GirarDerecha();
        } else {
            cuerpo->GirarIzquierda();
        }
    }
}

void CMovimientoVolador::VolarRecto() {
    const float rumbo = pUnidad->DarAngulo();
    const TVector2D siguiente =
        pUnidad->DarPosicion2D().Sumar(DireccionAngulo(rumbo).Escalar(fVelocidad));
    Avanzar(rumbo, DarAlturaVuelo(siguiente));
    if (CCuerpoUnidad* cuerpo = pUnidad->DarCuerpo()) {
        cuerpo->Volar();
    }
}

void CMovimientoVolador::VolarHaciaObjetivo() {
    const TVector2D aqui = pUnidad->DarPosicion2D();
    const TVector2D hacia = vPuntoObjetivo.Diferencia(aqui);
    const float theta = std::atan2(hacia.z, hacia.x);
    if ((nFlags & FLAG_VOLADOR_HACIA_OBJETIVO) != 0 && !bAterrizar &&
        hacia.ModuloCuadrado() <= kCercaObjetivo2) {
        nFlags &= ~FLAG_VOLADOR_HACIA_OBJETIVO;
    }
    CTropa* tropa = pUnidad->DarTropa();
    if (tropa && tropa->DarControl().DarTipoAccion() == kAccionLlamarFamiliar) {
        ApretarGiro();
    }
    bool pasoNegativo = false;
    const float rumbo = GirarHacia(pUnidad->DarAngulo(), theta, &pasoNegativo);
    PonerRumbo(rumbo);
    const TVector2D siguiente = aqui.Sumar(DireccionAngulo(rumbo).Escalar(fVelocidad));
    Avanzar(rumbo, DarAlturaVuelo(siguiente));
    CCuerpoUnidad* cuerpo = pUnidad->DarCuerpo();
    if (!cuerpo) {
        return;
    }
    // The body banks while more than 1 radian is left, to the side the step went; a negative step
    // is a right turn.
    if (rumbo == theta || std::fabs(rumbo - theta) <= kGiroRecto) {
        cuerpo->Volar();
    } else if (pasoNegativo) {
        cuerpo->GirarDerecha();
    } else {
        cuerpo->GirarIzquierda();
    }
}

// Rises or sinks by the speed and swaps the two manoeuvres at the limits without touching the
// countdown, so the flyer swings between 5 and 7 until it runs out. Outside that band the height
// stays as it is. ElegirManiobra draws neither of the two; they come from PonerManiobra or a
// loaded record.
void CMovimientoVolador::VolarAltura() {
    // The band of these two is of map heights, not above the ground.
    float altura = pUnidad->DarPosicion3D().y;
    if (altura >= kAlturaMinima && altura <= kAlturaMaxima) {
        if (nManiobra == MANIOBRA_SUBIR) {
            altura += fVelocidad;
            if (altura >= kAlturaMaxima) {
                altura = kAlturaMaxima;
                nManiobra = MANIOBRA_BAJAR;
            }
        } else {
            altura -= fVelocidad;
            if (altura <= kAlturaMinima) {
                altura = kAlturaMinima;
                nManiobra = MANIOBRA_SUBIR;
            }
        }
    }
    Avanzar(pUnidad->DarAngulo(), altura);
    if (CCuerpoUnidad* cuerpo = pUnidad->DarCuerpo()) {
        cuerpo->Volar();
    }
}

// A flyer in a steady turn circles with a radius of speed / turn step. When the master lies inside
// the circle tested here, the step grows by 0.05: at speed 0.2, going from 0.05 to 0.1 cuts the
// radius from 4 to 2. The larger step stays until something sets it again, as Init does. A step of
// 0 returns early, before the division.
void CMovimientoVolador::ApretarGiro() {
    const CUnidad* amo = DarAmo();
    if (!amo || fVelocidadGiro == 0.0f) {
        return;
    }
    const float radio = fVelocidad / fVelocidadGiro;
    const float rumbo = pUnidad->DarAngulo();
    float s = std::sin(rumbo);
    float c = std::cos(rumbo);
    const TVector2D aqui = pUnidad->DarPosicion2D();
    const TVector2D haciaAmo = amo->DarPosicion2D().Diferencia(aqui);
    if (s * haciaAmo.z + c * haciaAmo.x > 0.0f) {
        c = -c;
    } else {
        s = -s;
    }
    const TVector2D centro = CrearVector2D(aqui.x + radio * s, aqui.z + radio * c);
    if (amo->DarPosicion2D().Diferencia(centro).ModuloCuadrado() < radio * radio) {
        fVelocidadGiro += kAumentoGiro;
    }
}

// Chains the manoeuvres: a target run can lead to a turn or a circle, a circle to straight flight
// or the target, and a turn or straight flight back to the target. While landing, or while the
// flag is still set, the target run is chosen again with a fresh countdown.
void CMovimientoVolador::ElegirManiobra() {
    if (bAterrizar || (nFlags & FLAG_VOLADOR_HACIA_OBJETIVO) != 0) {
        nManiobra = MANIOBRA_OBJETIVO;
    } else {
        switch (nManiobra) {
            case MANIOBRA_CIRCULO_DERECHA:
            case MANIOBRA_CIRCULO_IZQUIERDA:
                nManiobra = AleatorioEntero(2) != 0 ? MANIOBRA_RECTA : MANIOBRA_OBJETIVO;
                break;
            case MANIOBRA_OBJETIVO:
                nManiobra = ManiobraSorteada(AleatorioEntero(4));
                break;
            case MANIOBRA_SUBIR:
            case MANIOBRA_BAJAR:
                nManiobra = ManiobraSorteada(AleatorioEntero(5));
                break;
            default:
                nManiobra = MANIOBRA_OBJETIVO;
                break;
        }
    }
    if (nManiobra == MANIOBRA_GIRO_DERECHA || nManiobra == MANIOBRA_GIRO_IZQUIERDA) {
        // The heading is fixed once from the present angle: a left turn from 3.0 aims at 3.8,
        // normalised to about -2.483.
        const float desvio = nManiobra == MANIOBRA_GIRO_DERECHA ? -kDesvioManiobra
                                                                : kDesvioManiobra;
        fRumboManiobra = pUnidad->DarAngulo() + desvio;
        NormalizarAnguloPi(&fRumboManiobra);
    }
    nCuentaManiobra = CuentaBase(nManiobra) + AleatorioEntero(50);
}

void CMovimientoVolador::ActualizarGiro() {
    if (!pUnidad) {
        return;
    }
    const float rumbo = GirarHacia(pUnidad->DarAngulo(), fOrientacionObjetivo, nullptr);
    PonerRumbo(rumbo);
    if (rumbo == fOrientacionObjetivo) {
        nEstado = MOVIMIENTO_PARADO;
    }
}

// Each tick runs one more step of the loop than the last, starting from the troop's centre. The
// first tick runs none and puts the soldier at the centre itself. Dispersar resets the count.
void CMovimientoVolador::ActualizarEstado3() {
    if (!pUnidad) {
        return;
    }
    const CTropa* tropa = pUnidad->DarTropa();
    const TVector2D centro = tropa ? tropa->DarPosicion2D() : pUnidad->DarPosicion2D();
    const TVector2D aqui = pUnidad->DarPosicion2D();
    TVector2D q = centro;
    float d = 1.5f;
    bool fuera = false;
    for (int32_t paso = 0; paso < nPasoEspiral && !fuera; paso++, d += 1.0f) {
        const float a = std::sqrt(d) * 2.6f;
        const float r = std::sqrt(d) * 0.1f;
        const TVector2D u =
            Unitario(q.Sumar(CrearVector2D(std::cos(a), std::sin(a)).Escalar(r)).Diferencia(aqui));
        // The turn step serves as a length here: with its initial value q ends 0.05 units from the
        // soldier.
        q = aqui.Sumar(u.Escalar(fVelocidadGiro));
        // A quarter turn from the line out of the centre faces the soldier along the circle; the
        // last step's heading stays.
        PonerRumbo(std::atan2(q.z - centro.z, q.x - centro.x) + kCuartoVuelta);
        fuera = q.Diferencia(centro).Modulo() > static_cast<float>(nRadioEspiral);
    }
    // The spiral flies at height 0, as saved games expect.
    pUnidad->PonerPosicion(CrearVector3(q.x, 0.0f, q.z));
    nPasoEspiral++;
    if (fuera) {
        Parar();
    }
}

// The order of the fields is the file format and serves both saving and loading, with resultado
// carrying the first failure to the end. The fields in the loop share one 32-bit routine, so their
// size must stay.
int CMovimientoVolador::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CMovimiento::Serializar(archivo, contexto);
    }
    bool aterrizar = bAterrizar != 0;
    if (resultado == 0 && archivo->SerializarBool(&aterrizar) != 0) {
        resultado = 1;
    }
    bAterrizar = aterrizar ? 1 : 0;
    for (void* campo : {static_cast<void*>(&nPasoEspiral), static_cast<void*>(&nRadioEspiral),
                        static_cast<void*>(&nManiobra), static_cast<void*>(&nCuentaManiobra)}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0 && SerializarFinito(archivo, &fRumboManiobra) != 0) {
        resultado = 1;
    }
    SerializarSiOk32(archivo, contexto, &resultado, &nFlags);
    if (resultado != 0) {
        return resultado;
    }
    // The soldier is not stored in the record; a load takes the one the context holds.
    if (!archivo->Escribiendo()) {
        pUnidad = contexto->DarUnidad();
    }
    return SaltarBloqueArchivo(archivo);
}
