/*
 * Runs a structure whose side comes from the troops inside it: Init makes the occupancy,
 * DarCivilizacion asks it for the side, and EsHostilPara builds on that answer. Hostility in turn
 * steers troops on the map, as DarPosicion sorts an asking troop through VieneComoAmigo and sends
 * it to a point off the exit or to a face of the rectangle. Actualizar steps the occupancy, then
 * may empty the tower, then runs the structure's own step. Without an occupancy the tower has no
 * side and is hostile to nobody.
 */
#include "structures/TorreDefensa.h"

#include <cmath>
#include <new>

#include "base/Archivo.h"
#include "combat/ComportamientoTropa.h"
#include "map/Muralla.h"
#include "movement/MovimientoTropa.h"
#include "defs/DefEstructura.h"
#include "map/IRenderContext.h"
#include "orders/Diplomacia.h"
#include "structures/OcupacionTorreDefensa.h"
#include "troops/ControlTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/IGestorEfectos.h"
#include "world/Mundo.h"

namespace {

// An attacker stands this far outside the face turned to it; a friend a whole cell out.
constexpr float kHolguraAtacante = 0.55f;
constexpr float kHolguraAmigo = 0.6f;

constexpr TParametrosEfecto kFuegoTorre = {{0.18f, 0.8f, 8.0f, 0.6f, 0.8f, 0.5f, 0.0f, 1.0f, 1.0f},
                                           9};
// Its third value is the definition's *ANCHO_RODEO.
constexpr TParametrosEfecto kHumoTorre = {{0.3f, 0.13f, 0.0f, 0.8f, 0.0f, 1.0f, 1.0f}, 7};

// The debug view's box on the ground and at the floor, and its corner posts.
constexpr uint32_t kColorCajaSuelo = 0x770000ff;
constexpr uint32_t kColorCajaPiso = 0x77007777;
constexpr float kAltoPosteDepuracion = 4.0f;

// Zero counts as positive, so a troop level with the centre still gets a side and not a zero
// offset.
float Signo(float valor) { return valor < 0.0f ? -1.0f : 1.0f; }

}  // namespace

int CTorreDefensa::Init(const TVector3& posicion, float /*angulo*/, const char* nombreDefinicion,
                        const char* nombre, CMundo* mundo, bool /*cargarModelo*/) {
    End();
    // A tower always faces heading 0: its places are offsets from its point.
    const int resultado =
        CEstructura::Init(posicion, 0.0f, nombreDefinicion, nombre, mundo, true);
    if (resultado != 0) {
        return resultado;
    }
    // With nothrow a failed allocation gives null, which becomes the error 1 here instead of an
    // exception.
    auto* ocupacion = new (std::nothrow) COcupacionTorreDefensa;
    if (!ocupacion) {
        return 1;
    }
    // Handed to the structure before its own Init, so DarOcupacion already finds it while that
    // runs. If that Init fails the occupancy stays in place, the kind and views are still set, and
    // its error is returned at the end.
    PonerOcupacion(ocupacion);
    const int resultadoOcupacion = ocupacion->Init(this);
    PonerTipoEstructura(TORRE_DEFENSA);
    for (int jugador = 0; jugador < kNumVistasEstructura; jugador++) {
        ActualizarVistaJugador(jugador);
    }
    return resultadoOcupacion;
}

COcupacionTorreDefensa* CTorreDefensa::DarOcupacionTorre() const {
    COcupacion* ocupacion = DarOcupacion();
    // The type word is tested before the cast, so an occupancy of another kind gives null.
    return ocupacion && ocupacion->DarTipo() == OCUPACION_TORRE_DEFENSA
               ? static_cast<COcupacionTorreDefensa*>(ocupacion)
               : nullptr;
}

CCivilizacion* CTorreDefensa::DarCivilizacion() const {
    const COcupacionTorreDefensa* ocupacion = DarOcupacionTorre();
    return ocupacion ? ocupacion->DarCivilizacionTorre() : nullptr;
}

// A tower whose hit points have fallen below a fifth is abandoned for good; a definition without
// hit points gives no share to test.
void CTorreDefensa::Actualizar() {
    if (COcupacion* ocupacion = DarOcupacion()) {
        ocupacion->Actualizar();
        const int64_t vidaMaxima = DarVidaMaxima();
        // The flag lets the order to leave go out once, and an empty tower does not get it. The
        // share is a whole number: 199 of 1000 hit points give 19900 / 1000 = 19, which empties
        // the tower, while 200 give 20, which does not. The 64-bit product cannot overflow for
        // 32-bit hit points.
        if ((ocupacion->DarFlags() & kOcupacionDebeSalir) == 0 && ocupacion->DarNumeroTropas() > 0 &&
            vidaMaxima > 0 &&
            static_cast<int64_t>(DarVida()) * 100 / vidaMaxima < kPorcentajeAbandonoTorre) {
            // Set before the troops are sent out, so whatever reads the flags during SacarTodas
            // already finds the tower closed.
            ocupacion->PonerFlags(ocupacion->DarFlags() | kOcupacionDebeSalir);
            ocupacion->SacarTodas(false);
        }
    }
    CEstructura::Actualizar();
}

void CTorreDefensa::QuitarTropa(int32_t idTropa) {
    if (COcupacion* ocupacion = DarOcupacion()) {
        // SacarMarcadas works on marks, so the troop has to be marked first.
        ocupacion->SeleccionarMarcada(idTropa, false);
        ocupacion->SacarMarcadas(false);
    }
}

bool CTorreDefensa::EsHostilPara(const CCivilizacion* civilizacion) const {
    // Sides are compared by pointer. The neutral side is an enemy of nobody, which is why an
    // emptied tower stops being hostile as soon as its side changes back.
    const CCivilizacion* duenya = DarCivilizacion();
    return duenya && civilizacion && duenya != civilizacion && !duenya->EsNeutral() &&
           !CivilizacionesAliadas(duenya, civilizacion);
}

void CTorreDefensa::OrdenarAtaque(int32_t idObjetivo, int32_t /*ignorado*/, bool soloInactiva) {
    COcupacion* ocupacion = DarOcupacion();
    CEnte* objetivo = DarMundo() ? DarMundo()->DarTablaEntes().BuscarHandle(idObjetivo) : nullptr;
    if (!ocupacion || !objetivo) {
        return;
    }
    CLista<CTropa*> tropas;
    ocupacion->ListarOcupantes(&tropas);
    for (auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = nodo->elemento;
        // The null test comes first because the other two call through the pointer; a troop
        // without a behaviour gets no order. The result of OrdenAtacar is dropped, so one refusal
        // does not stop the rest.
        const CComportamientoTropa* comportamiento = tropa->DarComportamiento();
        if (!comportamiento || comportamiento->DarIdObjetivoActual() == idObjetivo ||
            (soloInactiva && comportamiento->EstaEnCombate())) {
            continue;
        }
        (void)tropa->OrdenAtacar(objetivo, 0, 0);
    }
    tropas.Vaciar();
}

// --- where troops go ---

float CTorreDefensa::MitadX() const {
    // A zero axis value means that none was given, and anchoRodeo then counts whole as the half
    // size. Without a definition the size is 0 and the clearance alone remains.
    const TDefEstructura* definicion = DarDefEstructura();
    return !definicion ? 0.0f
           : definicion->anchoRodeoX != 0.0f ? definicion->anchoRodeoX
                                              : definicion->anchoRodeo;
}

float CTorreDefensa::MitadZ() const {
    const TDefEstructura* definicion = DarDefEstructura();
    return !definicion ? 0.0f
           : definicion->anchoRodeoY != 0.0f ? definicion->anchoRodeoY
                                              : definicion->anchoRodeo;
}

// A troop of a side the tower is no enemy of that is not attacking it, or one on its way in.
bool CTorreDefensa::VieneComoAmigo(const CTropa* tropa) const {
    const CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    // A troop of a friendly side whose current target is this tower counts as an attacker; one
    // without a behaviour counts as not attacking.
    const bool atacaTorre =
        comportamiento && comportamiento->DarIdObjetivoActual() == DarHandle();
    return (!EsHostilPara(tropa->DarCivilizacion()) && !atacaTorre) ||
           tropa->DarControl().DarAccionEntrar();
}

void CTorreDefensa::DarPosicion(const CEnte* quienPregunta, TVector2D* punto,
                                int* idMuralla) const {
    // The cast rests on the type word tested beside it.
    const CTropa* tropa = quienPregunta && quienPregunta->DarTipo() == TIPO_TROPA
                              ? static_cast<const CTropa*>(quienPregunta)
                              : nullptr;
    if (!tropa) {
        CEstructura::DarPosicion(quienPregunta, punto, idMuralla);
        return;
    }
    const TVector2D destino =
        VieneComoAmigo(tropa) ? PuntoAcercamientoAmigo(tropa) : PuntoAcercamientoAtacante(tropa);
    if (punto) {
        *punto = destino;
    }
    if (idMuralla) {
        // Looked up at the destination and not at the tower, so the id belongs to the point handed
        // out.
        const CMuralla* muralla = DarMapa() ? DarMapa()->DarMurallaEnPunto(destino, false) : nullptr;
        *idMuralla = muralla ? muralla->id : -1;
    }
}

// The point just outside the tower's rectangle on the troop's side, measured from the exit point.
TVector2D CTorreDefensa::PuntoAcercamientoAmigo(const CTropa* tropa) const {
    const TDefEstructura* definicion = DarDefEstructura();
    // Stands in for an axis left at zero, and is half of anchoRodeo: a value of 3 gives 1.5 here.
    const float mitadRodeo = definicion ? definicion->anchoRodeo * 0.5f : 0.0f;
    const float hx = definicion && definicion->anchoRodeoX != 0.0f ? definicion->anchoRodeoX
                                                                    : mitadRodeo;
    const float hz = definicion && definicion->anchoRodeoY != 0.0f ? definicion->anchoRodeoY
                                                                    : mitadRodeo;
    const TVector2D salida = CrearVector2D(DarPuntoSalida().x, DarPuntoSalida().z);
    // Turning by minus the heading puts the offset in the tower's own axes; the return turns it
    // back.
    TVector2D local = tropa->DarPosicion2D().Diferencia(salida).Rotar(-DarAngulo());
    // The x side is tested first and wins when the troop is outside on both axes: with half sizes
    // of 2, an offset of (5, -7) becomes (ceil(2.6), 0) = (3, 0). A troop inside on both axes
    // keeps its offset, so it is given its own position.
    if (local.x < -hx || local.x > hx) {
        local = CrearVector2D(Signo(local.x) * std::ceil(hx + kHolguraAmigo), 0.0f);
    } else if (local.z < -hz || local.z > hz) {
        local = CrearVector2D(0.0f, Signo(local.z) * std::ceil(hz + kHolguraAmigo));
    }
    return salida.Sumar(local.Rotar(DarAngulo()));
}

// The middle of the face turned to the troop, just outside it; where the troop cannot stand,
// the point ahead of the tower.
TVector2D CTorreDefensa::PuntoAcercamientoAtacante(const CTropa* tropa) const {
    const float a = MitadX() + kHolguraAtacante;
    const float f = MitadZ() + kHolguraAtacante;
    const TVector2D torre = DarPosicion2D();
    TVector2D u = tropa->DarPosicion2D().Diferencia(torre);
    const float modulo = u.Modulo();
    // A troop exactly on the centre has length 0; the division is skipped and the zero vector goes
    // on to the choice of face.
    u = modulo > 0.0f ? u.Escalar(1.0f / modulo) : u;
    u = u.Rotar(-DarAngulo());
    // The x face wins when |u.x| exceeds |u.z| by more than a - f. With a and f both 2.55, the
    // direction (0.8, 0.6) compares 1.95 with 1.75 and gives (2.55, 0). Unequal sizes favour the
    // faces nearer the centre: once f is more than 1 above a, the x faces win from any direction,
    // since u has length 1 at most.
    const TVector2D local = f - std::fabs(u.z) > a - std::fabs(u.x)
                                ? CrearVector2D(Signo(u.x) * a, 0.0f)
                                : CrearVector2D(0.0f, Signo(u.z) * f);
    const TVector2D cara = torre.Sumar(local.Rotar(DarAngulo()));
    // The troop's own passability, the large test for a large troop.
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    const TClaseMovimiento clase = movimiento ? movimiento->DarClase(false) : TClaseMovimiento{};
    // Without a map or a movement there is nothing to test with, and the face is given as it is.
    if (!DarMapa() || !movimiento ||
        DarMapa()->EsPuntoTransitable(cara, clase.mascaraCasilla, clase.mascaraTerreno,
                                      clase.variante != 0)) {
        return cara;
    }
    // Taken from the larger reach, so the point clears the rectangle along the heading: a = 2.55
    // and f = 3.55 give 4.1. It is handed out without a passability test.
    const float adelante = std::max(a, f) + kHolguraAtacante;
    return torre.Sumar(CrearVector2D(adelante * std::cos(DarAngulo()),
                                     adelante * std::sin(DarAngulo())));
}

// --- presentation and save ---

void CTorreDefensa::DibujarDepuracionEstructura(IRenderContext* contexto) const {
    if (contexto) {
        const TDefEstructura* definicion = DarDefEstructura();
        // The box shows anchoRodeo alone; axis sizes of their own in the definition do not change
        // it.
        const float r = definicion ? definicion->anchoRodeo : 0.0f;
        const float piso = definicion ? definicion->altoPiso : 0.0f;
        const TVector3& centro = DarPosicion3D();
        const float dx[4] = {-r, r, r, -r};
        const float dz[4] = {-r, -r, r, r};
        for (int i = 0; i < 4; i++) {
            // The remainder joins corner 3 back to corner 0 and closes the box.
            const int j = (i + 1) % 4;
            const TVector3 a = CrearVector3(centro.x + dx[i], centro.y, centro.z + dz[i]);
            const TVector3 b = CrearVector3(centro.x + dx[j], centro.y, centro.z + dz[j]);
            contexto->DibujarLinea3D(a, b, kColorCajaSuelo);
            contexto->DibujarLinea3D(CrearVector3(a.x, a.y + piso, a.z),
                                     CrearVector3(b.x, b.y + piso, b.z), kColorCajaPiso);
            contexto->DibujarLinea3D(a, CrearVector3(a.x, a.y + kAltoPosteDepuracion, a.z),
                                     kColorCajaPiso);
        }
    }
    CEstructura::DibujarDepuracionEstructura(contexto);
}

bool CTorreDefensa::CrearEfectoFuego() {
    if (!CEstructura::CrearEfectoFuego()) {
        return false;
    }
    // A copy, because the constant is shared by the towers and the third value differs with the
    // definition.
    TParametrosEfecto humo = kHumoTorre;
    humo.valores[2] = DarDefEstructura() ? DarDefEstructura()->anchoRodeo : 0.0f;
    IGestorEfectos* efectos = DarGestorEfectos();
    const TManejadorEfecto& efecto = DarEfectoFuego();
    efectos->ConfigurarEfecto(efecto, 0, kFuegoTorre);
    efectos->ConfigurarEfecto(efecto, 1, humo);
    efectos->RegistrarManejador(efecto);
    return true;
}

// The structure's save holds the occupancy.
int CTorreDefensa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    // A failed step ends the work: the base is passed over if the opening block failed, the
    // closing block if either did, and the first error is returned.
    if (resultado == 0) {
        resultado = CEstructura::Serializar(archivo, contexto);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
