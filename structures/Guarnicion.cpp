/*
 * Ties a garrison to its village by handle and to its owner by name, looking both up again
 * whenever they are needed. Init places the structure and then raises the flag, Actualizar moves
 * the flag's clock by a fixed step, and ActualizarInterpolado moves the drawn flag between two
 * steps. relojBandera is the time the simulation has reached and relojBanderaMostrado the time the
 * drawn flag is accounted for, so their difference is what it has still to cover. Saving and
 * loading share Serializar, whose load side raises the flag again from the stored colour and
 * clock.
 */
#include "structures/Guarnicion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/Archivo.h"
#include "base/Texto.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefModelo.h"
#include "defs/Definiciones.h"
#include "orders/Diplomacia.h"
#include "structures/Pueblo.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/IEscenarioVisual.h"
#include "world/IGestorEfectos.h"
#include "world/IObjetoGrafico.h"
#include "world/Mundo.h"

namespace {

constexpr const char* kCarpetaBandera = ".\\OBJ\\";
// The fire of a garrison: fire with black smoke, in two parameter blocks the effect reads.
constexpr TParametrosEfecto kFuegoGuarnicion = {{0.12f, 0.7f, 6.0f, 1.5f, 1.4f, 0.0f, 0.0f, 1.0f,
                                                 1.0f},
                                                9};
constexpr TParametrosEfecto kHumoGuarnicion = {{0.4f, 0.07f, 1.8f, 1.0f, 0.0f, 1.0f, 1.0f}, 7};

}  // namespace

// During destruction the virtual call still resolves to this class, so the flag is taken down
// before the base part goes.
CGuarnicion::~CGuarnicion() { End(); }

// --- lifetime ---

int CGuarnicion::Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
                      const char* nombre, CMundo* mundo, bool) {
    // The unnamed bool has no effect: the longer Init passes true to IniciarComo in either case.
    return Init(posicion, angulo, nombreDefinicion, nombre, mundo, nullptr, nullptr);
}

int CGuarnicion::Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
                      const char* nombre, CMundo* mundo, CEstructura* pueblo,
                      CCivilizacion* civilizacion) {
    // Makes a second Init on a live garrison possible, since the old flag has to go while the
    // object still knows the world that holds it.
    End();
    nombreDuenyo[0] = '\0';
    const int resultado =
        IniciarComo(GUARNICION, posicion, angulo, nombreDefinicion, nombre, mundo, true);
    if (resultado != 0) {
        End();
        return resultado;
    }
    // A handle is kept instead of a pointer, so a village that disappears leaves nothing dangling;
    // -1 means no village.
    idPueblo = pueblo ? pueblo->DarHandle() : -1;
    conBandera = 0;
    idBandera = -1;
    colorBandera = 0;
    longitudBandera = relojBanderaMostrado = relojBandera = 0;
    if (civilizacion) {
        CopiarTextoCortado(nombreDuenyo, sizeof nombreDuenyo, civilizacion->DarNombre());
    }
    CrearBandera(civilizacion ? civilizacion->DarIndiceColor() : 0);
    for (int jugador = 0; jugador < kNumVistasEstructura; jugador++) {
        ActualizarVistaJugador(jugador);
    }
    return 0;
}

void CGuarnicion::End() {
    // The flag goes before the base End because DestruirBandera reaches the visual world through
    // DarMundo. The test covers the destructor and Init, which also call this on an object that
    // was not initialised.
    if (EstaInicializado()) {
        DestruirBandera();
    }
    CEstructura::End();
}

// --- the flag ---

void CGuarnicion::CrearBandera(int32_t color) {
    // Taking down the old flag first keeps a second call from losing the id of a graphic object
    // that still exists.
    DestruirBandera();
    // The flag's clock runs on the model catalogue, so a world with a renderer and one without
    // keep the same flag; without the model there is no flag to draw either.
    const TDefModelo* logico = BuscarDefModelo(kModeloBandera);
    if (!logico) {
        return;
    }
    IEscenarioVisual* escenario = DarMundo() ? DarMundo()->DarEscenarioVisual() : nullptr;
    idBandera = escenario ? escenario->CrearObjetoGrafico(kCarpetaBandera, kModeloBandera) : -1;
    conBandera = 1;
    modeloBandera.Init(logico);
    // The colour comes after idBandera is set, since PonerColor textures the drawn flag through
    // that id.
    PonerColor(color);
    if (IObjetoGrafico* bandera = DarBandera()) {
        TCuaternion orientacion;
        orientacion.RotacionY(-DarAngulo());
        bandera->PonerTransformacion(orientacion, DarColocacion());
    }
    const int32_t izar = modeloBandera.DarIndiceAnimacion(kAnimacionIzar);
    AnimarBandera(izar, 0, false);
    // The length of the hoisting is measured in the same units as relojBandera. That clock is not
    // reset here: Init has already zeroed it, and a load has just read it and still needs it to
    // set the frame.
    longitudBandera = modeloBandera.DarNumFrames(izar);
    relojBanderaMostrado = 0;
}

// Works with or without a flag standing. Colour and clocks are left alone, which the load relies
// on when it calls this and then raises the flag with the stored colour.
void CGuarnicion::DestruirBandera() {
    IEscenarioVisual* escenario = DarMundo() ? DarMundo()->DarEscenarioVisual() : nullptr;
    if (escenario && idBandera >= 0) {
        escenario->DestruirObjetoGrafico(idBandera);
    }
    idBandera = -1;
    conBandera = 0;
    modeloBandera.Init(nullptr);
}

IObjetoGrafico* CGuarnicion::DarBandera() const {
    IEscenarioVisual* escenario = DarMundo() ? DarMundo()->DarEscenarioVisual() : nullptr;
    return escenario && idBandera >= 0 ? escenario->DarObjetoGrafico(idBandera) : nullptr;
}

void CGuarnicion::AnimarBandera(int32_t indice, int32_t frame, bool bucle) {
    const float velocidad = DarVelocidadAnimacion();
    modeloBandera.PonerAnimacion(indice, frame, bucle, velocidad);
    if (IObjetoGrafico* bandera = DarBandera()) {
        bandera->PonerAnimacion(indice, frame, bucle, velocidad);
    }
}

// The drawn flag catches up while the local player sees it.
void CGuarnicion::AvanzarBandera(int32_t tiempo) {
    IObjetoGrafico* bandera = DarBandera();
    // The check for positive time matters because the cast to unsigned would turn a negative step
    // into a huge one.
    if (bandera && VistaPorLocal() && tiempo > 0) {
        bandera->ActualizarAnimacion(static_cast<uint32_t>(tiempo));
    }
}

void CGuarnicion::PonerColor(int32_t color) {
    if (IObjetoGrafico* bandera = DarBandera()) {
        bandera->PonerTextura(0, color);
    }
    // Stored even with no drawn flag, because the save writes this field and a load colours the
    // new flag from it.
    colorBandera = color;
}

// --- steps ---

void CGuarnicion::Actualizar() {
    CEstructura::Actualizar();
    // Once the notice is given the state bit skips the check, so the attackers are not walked
    // again.
    if ((DarEstado() & kEstadoAtaqueAvisado) == 0) {
        ComprobarAtaque();
    }
    if (!conBandera) {
        return;
    }
    // Covers what interpolation left over: with the clock at 40 and the shown time at 33, the
    // drawn flag advances 7.
    if (relojBanderaMostrado < relojBandera) {
        AvanzarBandera(relojBandera - relojBanderaMostrado);
    }
    modeloBandera.ActualizarAnimacion(static_cast<uint32_t>(kPasoAnimacionEstructura));
    // The shown time takes the clock's value before the clock moves, so the drawn flag stays one
    // step behind and ActualizarInterpolado has that step to fill.
    relojBanderaMostrado = relojBandera;
    // A clock past the 32-bit range starts again from 0.
    const int64_t siguiente = static_cast<int64_t>(relojBandera) + kPasoAnimacionEstructura;
    relojBandera = siguiente > INT32_MAX ? 0 : static_cast<int32_t>(siguiente);
    // While hoisting, the clock is clamped to the animation's length. With a length of 50 and a
    // step of 20, say, it goes 20, 40, 50, and at 50 the state bit is set and the fluttering loop
    // begins. Afterwards the clock runs on without that clamp. A length of 0 ends the hoisting on
    // the first step.
    if (!BanderaIzada()) {
        relojBandera = std::min(relojBandera, longitudBandera);
        if (relojBandera >= longitudBandera) {
            PonerEstado(DarEstado() | kEstadoBanderaIzada);
            AnimarBandera(modeloBandera.DarIndiceAnimacion(kAnimacionOndear), 0, true);
        }
    }
    IObjetoGrafico* bandera = DarBandera();
    if (bandera && VistaPorLocal()) {
        bandera->PonerVisible(DarVida() > 0);
    }
}

void CGuarnicion::ActualizarInterpolado(float a, float b) {
    CEstructura::ActualizarInterpolado(a, b);
    if (!conBandera || relojBanderaMostrado == relojBandera) {
        return;
    }
    const float paso = static_cast<float>(kPasoAnimacionEstructura);
    // Finds the time to show between the previous step and this one. With a clock of 100, a step
    // of 20 and a = 0.5 the target is 90; if 80 is already shown, d is 10. The shown time is then
    // capped at the clock.
    const int32_t d = TruncarCoordenada(static_cast<float>(relojBandera) - paso + a * paso -
                                        static_cast<float>(relojBanderaMostrado));
    AvanzarBandera(d);
    relojBanderaMostrado = std::min(relojBanderaMostrado + d, relojBandera);
}

// The local player hears once that its garrison's village, held by a troop, is attacked.
void CGuarnicion::ComprobarAtaque() {
    CMundo* mundo = DarMundo();
    CEstructura* pueblo = DarPueblo();
    // The type is tested before the cast to CPueblo, which does no check of its own. A missing
    // owner is ruled out before the comparison, as two null civilizations would otherwise count as
    // equal.
    if (!pueblo || pueblo->DarTipoEstructura() != PUEBLO ||
        static_cast<CPueblo*>(pueblo)->DarTropaRetenida() == -1 || !mundo ||
        !DarCivilizacion() || DarCivilizacion() != mundo->DarCivilizacionLocal()) {
        return;
    }
    // The attackers walked are the garrison's own, though the notice names the village. One
    // attacking troop is enough, and entries that are not troops are skipped.
    for (auto* nodo = DarAtacantes().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CEnte* ente = mundo->DarTablaEntes().BuscarHandle(nodo->elemento);
        CTropa* tropa = ente ? ente->ComoTropa() : nullptr;
        const CComportamientoTropa* comportamiento = tropa ? tropa->DarComportamiento() : nullptr;
        if (comportamiento && (comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ATACANDO) != 0) {
            mundo->AvisarAsedio(pueblo);
            PonerEstado(DarEstado() | kEstadoAtaqueAvisado);
            return;
        }
    }
}

CEstructura* CGuarnicion::DarPueblo() const {
    CEnte* ente = DarMundo() && idPueblo != -1 ? DarMundo()->DarTablaEntes().BuscarHandle(idPueblo)
                                               : nullptr;
    return ente ? ente->ComoEstructura() : nullptr;
}

// --- owner ---

CCivilizacion* CGuarnicion::DarCivilizacion() const {
    return DarMundo() && nombreDuenyo[0] != '\0' ? DarMundo()->BuscarObjetoPorNombre(nombreDuenyo)
                                                 : nullptr;
}

void CGuarnicion::PonerCivilizacion(CCivilizacion* civilizacion) {
    if (!civilizacion) {
        return;
    }
    // Name and colour change together, because the flag's colour is not worked out from the owner
    // later on.
    CopiarTextoCortado(nombreDuenyo, sizeof nombreDuenyo, civilizacion->DarNombre());
    PonerColor(civilizacion->DarIndiceColor());
}

bool CGuarnicion::EsHostilPara(const CCivilizacion* civilizacion) const {
    const CCivilizacion* duenyo = DarCivilizacion();
    return duenyo && !CivilizacionesAliadas(duenyo, civilizacion);
}

void CGuarnicion::Retirar() {
    CEstructura* pueblo = DarPueblo();
    // The village is left alone if it already has another garrison. Otherwise its troops are sent
    // out before the link is cut.
    if (pueblo && pueblo->DarGuarnicion() == this) {
        if (pueblo->DarTipoEstructura() == PUEBLO) {
            static_cast<CPueblo*>(pueblo)->ExpulsarTropas();
        }
        pueblo->PonerIdEnlazada(-1);
    }
    idPueblo = -1;
    CEstructura::Retirar();
}

// The structure's fire effect, configured as a garrison's.
bool CGuarnicion::CrearEfectoFuego() {
    // The base creates the effect whose handle is configured below, so nothing can be done if it
    // fails.
    if (!CEstructura::CrearEfectoFuego()) {
        return false;
    }
    IGestorEfectos* efectos = DarGestorEfectos();
    const TManejadorEfecto& efecto = DarEfectoFuego();
    efectos->ConfigurarEfecto(efecto, 0, kFuegoGuarnicion);
    efectos->ConfigurarEfecto(efecto, 1, kHumoGuarnicion);
    efectos->RegistrarManejador(efecto);
    return true;
}

// --- save ---

int CGuarnicion::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = CEstructura::Serializar(archivo, contexto);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = archivo->SerializarTexto(nombreDuenyo, sizeof nombreDuenyo);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    // These fields must come before the flag: when loading, SerializarBandera uses the village id,
    // the clock and the colour read here.
    for (int32_t* campo : {&idPueblo, &relojBandera, &longitudBandera, &colorBandera}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0) resultado = SerializarBandera(archivo);
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

// Whether the flag stands, then its animation and loop bit; a load makes the flag again at the
// frame of its clock.
int CGuarnicion::SerializarBandera(CArchivo* archivo) {
    int32_t presente = conBandera;
    int32_t animacion = modeloBandera.DarAnimacionActual();
    bool bucle = modeloBandera.EnBucle();
    if (archivo->SerializarEntero32(&presente) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // On a load the village gets its link back to this garrison from here, as soon as idPueblo
        // is known.
        if (CEstructura* pueblo = DarPueblo()) {
            pueblo->PonerIdEnlazada(DarHandle());
        }
        relojBanderaMostrado = relojBandera;
        DestruirBandera();
    }
    if (presente != 1) {
        return 0;
    }
    if (!archivo->Escribiendo()) {
        CrearBandera(colorBandera);
    }
    // Read after CrearBandera, which starts the hoisting, so that the stored animation can replace
    // it. Both values are read even if the flag's model was not found, which keeps the archive at
    // the right position.
    if (archivo->SerializarEntero32(&animacion) != 0 || archivo->SerializarBool(&bucle) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo() && conBandera) {
        AnimarBandera(animacion, 0, bucle);
        modeloBandera.PonerFrame(relojBandera);
        if (IObjetoGrafico* bandera = DarBandera()) {
            bandera->PonerFrame(relojBandera);
        }
        relojBanderaMostrado = relojBandera;
    }
    return 0;
}
