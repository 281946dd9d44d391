/*
 * Decides on each tick whether a familiar, the first soldier of its own troop, dies, follows its
 * master or hunts. Actualizar finds the master through the id stored in the soldier, and a
 * familiar whose master is gone loses its life. Until an ability releases it, SeguirAmo keeps it
 * at heel by ordering it to walk, run or stop according to squared distances. Once released and
 * sent to a point, Cazar looks for enemies and turns it back, and the return action lets following
 * resume. A pause counter holds off following but not the hunt.
 */
#include "combat/CerebroFamiliar.h"

#include <cmath>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "combat/actions/Accion.h"
#include "defs/DefFormacion.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "orders/Diplomacia.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Troop state bit of every familiar troop.
constexpr uint32_t kTropaFamiliar = 0x200000;
// Action kinds the brain looks at: the familiar's return and its errand to a point.
constexpr int32_t kAccionVolverAmo = 23;
constexpr int32_t kAccionFamiliarAPunto = 27;
// Abilities whose use on the master's troop sends the familiar away from its heel.
constexpr const char* kSoltarLobo = NombreInterno("SOLTAR_FAMILIAR_LOBO");
constexpr const char* kSoltarHalcon = NombreInterno("SOLTAR_FAMILIAR_HALCON");
// Squared distances of the hunt: an enemy this close turns the familiar back, one within the
// wider ring stops a moving familiar.
constexpr float kPresaEncontrada2 = 49.0f;
constexpr float kPresaCerca2 = 100.0f;
constexpr float kRadioCaza = 10.0f;
// Squared distances of following: beyond it runs, within it stops running, within it does
// nothing.
constexpr float kLejos2 = 9.0f;
constexpr float kCerca2 = 1.0f;
constexpr float kJunto2 = 0.25f;
// The point a familiar aims at lies this far past its master's goal.
constexpr float kMedioPaso = 0.5f;
// A familiar keeps a little slower than its walking master.
constexpr float kMenosVelocidad = 0.02f;
constexpr float kLongitudMinima = 0.000001f;
// The search round the master's goal: rings of radius 0.5 to 4.5, four turns each.
constexpr float kPasoRadio = 0.5f;
constexpr float kRadioMaximo = 5.0f;
constexpr float kPasoAngulo = 1.570796f;
constexpr int kNumAngulos = 4;

int32_t TipoAccion(const CTropa* tropa) { return tropa->DarControl().DarTipoAccion(); }

// The unit vector of v, or (0, 0) when v is too short to have a direction.
TVector2D Unitario(const TVector2D& v) {
    const float longitud = std::sqrt(v.x * v.x + v.z * v.z);
    // A familiar standing on its master has no direction to it; without this test the division
    // could yield NaN and spoil the points it is ordered to.
    if (longitud < kLongitudMinima) {
        return CrearVector2D(0.0f, 0.0f);
    }
    return CrearVector2D(v.x / longitud, v.z / longitud);
}

// The troop's goal: where its movement heads while it moves, else where it stands.
TVector2D Meta(const CTropa* tropa) {
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    if (movimiento && tropa->DarControl().DarEstado() == ESTADO_MOVER) {
        return *movimiento->DarDestino();
    }
    return tropa->DarPosicion2D();
}

// No movement reads as 0, so a caller that has matched 1 or 2 may use DarMovimiento without a null
// test.
int32_t EstadoMovimiento(const CTropa* tropa) {
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    return movimiento ? movimiento->DarEstado() : 0;
}

// Whether the hunt passes over the troop: another familiar, a neutral, an ally or unseen.
bool IgnorarEnCaza(const CTropa* familiar, const CTropa* otra) {
    const CCivilizacion* propia = familiar->DarCivilizacion();
    const CCivilizacion* ajena = otra->DarCivilizacion();
    return (otra->DarFlags() & kTropaFamiliar) != 0 || (ajena && ajena->EsNeutral()) ||
           CivilizacionesAliadas(ajena, propia) ||
           !otra->EsVisiblePara(propia ? propia->DarJugador() : -1);
}

}  // namespace

int CCerebroFamiliar::Init(CTropa* nuevaTropa) {
    End();
    const int resultado = CCerebroTropa::Init(nuevaTropa);
    if (resultado == 0) {
        nIdPresa = -1;
        bHaciaAmo = true;
    }
    return resultado;
}

int CCerebroFamiliar::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    // The two block steps enclose the base brain's data, then the prey id, then the flag. One
    // sequence both saves and loads, so reordering it would misread existing saves. The first
    // error skips the rest, the closing step included.
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CCerebroTropa::Serializar(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarEntero32(&nIdPresa);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&bHaciaAmo);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

void CCerebroFamiliar::Actualizar() {
    CTropa* familiar = DarTropa();
    CUnidad* soldado = familiar && familiar->DarUnidades().DarNumElementos() > 0
                           ? familiar->DarUnidad(0)
                           : nullptr;
    CUnidad* amo = BuscarAmo(soldado);
    if (!amo) {
        // An id other than -1 with no master found costs the soldier its life, and the troop is
        // flagged as having losses. A soldier with id -1 belongs to nobody and is left alone.
        if (soldado && soldado->DarIdAmo() != -1) {
            soldado->PonerVida(0);
            familiar->PonerFlags(familiar->DarFlags() | FLAG_TROPA_CON_BAJAS);
        }
    } else if (DebeSeguir(amo->DarTropa())) {
        SeguirAmo(amo->DarTropa());
    } else if ((familiar->DarFlags() & FLAG_TROPA_VOLVIENDO_AMO) == 0 &&
               TipoAccion(familiar) == kAccionFamiliarAPunto) {
        Cazar();
    }
    // Counted down after the decision: a pause of 2 blocks following on this tick and the next,
    // and the third may follow.
    if (DarEsperaPausa() != 0) {
        PonerEsperaPausa(DarEsperaPausa() - 1);
    }
}

CUnidad* CCerebroFamiliar::BuscarAmo(const CUnidad* familiar) const {
    if (!familiar || familiar->DarVida() <= 0 || !DarTropa()->DarMundo()) {
        return nullptr;
    }
    CEnte* ente = DarTropa()->DarMundo()->DarTablaEntes().BuscarHandle(familiar->DarIdAmo());
    return ente ? ente->ComoUnidad() : nullptr;
}

bool CCerebroFamiliar::DebeSeguir(const CTropa* amo) const {
    if (DarEsperaPausa() != 0 || !amo) {
        return false;
    }
    const bool soltado = amo->TieneHabilidadActiva(kSoltarLobo) ||
                         amo->TieneHabilidadActiva(kSoltarHalcon);
    // Released by either ability, the familiar stays away until its action is the return, which
    // brings it to heel even while the ability is still active.
    return !soltado || TipoAccion(DarTropa()) == kAccionVolverAmo;
}

void CCerebroFamiliar::Cazar() {
    CTropa* familiar = DarTropa();
    CMapaLogico* mapa = familiar->DarMapa();
    if (!mapa) {
        return;
    }
    CListaEntes tropas;
    mapa->BuscarTropasEnRadio(familiar->DarPosicion2D(), &tropas, kRadioCaza);
    const bool quieta = familiar->DarControl().DarEstado() == ESTADO_QUIETO;
    bool hallada = false;
    bool cerca = false;
    for (auto* nodo = tropas.DarCabeza(); nodo && !hallada; nodo = nodo->siguiente) {
        const CTropa* otra = nodo->elemento ? nodo->elemento->ComoTropa() : nullptr;
        if (!otra || IgnorarEnCaza(familiar, otra)) {
            continue;
        }
        const float d2 = DistanciaPlano2(otra->DarPosicion2D(), familiar->DarPosicion2D());
        // Overwritten by each troop examined, which is enough because the loop ends on the first
        // hit. An enemy at 6 cells (36) turns the familiar back; one at 8 (64) only stops it, and
        // only if it was not at rest.
        hallada = d2 <= kPresaEncontrada2;
        cerca = cerca || (d2 <= kPresaCerca2 && !quieta);
    }
    if (hallada) {
        LimpiarObjetivos();
        familiar->OrdenVolverAmo(familiar->DarPosicion2D());
    } else if (cerca) {
        familiar->DarControl().Parar();
    }
}

void CCerebroFamiliar::SeguirAmo(CTropa* amo) {
    CTropa* familiar = DarTropa();
    CUnidad* soldado = familiar->DarUnidades().DarNumElementos() > 0 ? familiar->DarUnidad(0)
                                                                      : nullptr;
    if (!soldado) {
        return;
    }
    CControlTropa& control = familiar->DarControl();
    const TVector2D meta = Meta(amo);
    const TVector2D posicionAmo = amo->DarPosicion2D();
    const TVector2D v = posicionAmo.Diferencia(soldado->DarPosicion2D());
    const float d2 = v.ModuloCuadrado();
    const bool lejos = d2 > kLejos2;
    bool huyendo = false;
    if (EstadoMovimiento(amo) == 1 && EstadoMovimiento(familiar) == 1) {
        // A negative dot product means the familiar's destination lies on the side away from its
        // master. Soldier at (0, 0), master at (4, 0), destination (-2, 0): -2 * 4 = -8, so it is
        // heading off.
        const TVector2D hacia = familiar->DarMovimiento()->DarDestino()->Diferencia(
            soldado->DarPosicion2D());
        huyendo = hacia.ProductoEscalar(v) < 0.0f;
    }
    const TVector2D u = Unitario(v);
    // Half a step from the master back towards the familiar. Adding it to a point stops short,
    // subtracting it goes past: with the master due east u is (1, 0), and a goal of (10, 0)
    // becomes (9.5, 0) or (10.5, 0).
    const TVector2D atras = CrearVector2D(-kMedioPaso * u.x, -kMedioPaso * u.z);
    bool correr = lejos && !huyendo;
    if (lejos && huyendo) {
        control.AnularOrden();
    }
    if (TipoAccion(familiar) == kAccionVolverAmo) {
        correr = true;
    }
    if (d2 < kCerca2 && familiar->EstaCorriendo()) {
        const TVector2D q = EstadoMovimiento(familiar) == 1 || !familiar->DarMovimiento()
                                ? posicionAmo
                                : *familiar->DarMovimiento()->DarDestino();
        control.AnularOrden();
        if (!MoverSiDentro(q.Sumar(atras), 0)) {
            familiar->Mover(q, 0, -1);
        }
    }
    // Tested after a run has been turned into a walk; returning earlier would leave a familiar
    // running at its master's side.
    if (d2 <= kJunto2) {
        return;
    }
    if (huyendo) {
        if (d2 > kCerca2) {
            control.Parar();
        } else {
            IgualarVelocidad(amo, false);
        }
        return;
    }
    // A new order is given only to a familiar at rest whose master is on the move. Otherwise just
    // the gait is adjusted, and PonerCorrer comes first because IgualarVelocidad leaves a running
    // troop's speed alone.
    if (control.DarEstado() != ESTADO_QUIETO || amo->DarControl().DarEstado() != ESTADO_MOVER) {
        familiar->PonerCorrer(lejos);
        IgualarVelocidad(amo, true);
        return;
    }
    const uint32_t opciones = correr ? uint32_t{OPCION_CORRER} : 0u;
    if (!MoverSiDentro(meta.Diferencia(atras), opciones)) {
        familiar->Mover(BuscarPuntoCercano(amo, correr), opciones, -1);
    }
}

// Takes the wanted speed from the familiar's own formation, or from the master's movement less a
// small margin: a master at 0.10 gives 0.08. Without that formation or movement the speed stays as
// it is.
void CCerebroFamiliar::IgualarVelocidad(const CTropa* amo, bool velocidadFormacion) {
    CTropa* familiar = DarTropa();
    float deseada = 0.0f;
    if (velocidadFormacion) {
        if (!familiar->DarFormacion()) {
            return;
        }
        deseada = familiar->DarFormacion()->velocidad;
    } else {
        if (!amo->DarMovimiento()) {
            return;
        }
        deseada = amo->DarMovimiento()->DarVelocidad() - kMenosVelocidad;
    }
    const float actual = familiar->DarVelocidad();
    // An unordered comparison (a NaN) counts as no difference.
    const bool difiere = actual < deseada || actual > deseada;
    if (difiere && !familiar->EstaCorriendo()) {
        familiar->PonerVelocidadMovimiento(deseada);
    }
}

// The upper bounds are exclusive: on a map 256 wide, x may be 255.9 but not 256. Without a map no
// point is inside, so MoverSiDentro refuses too.
bool CCerebroFamiliar::DentroDelMapa(const TVector2D& punto) const {
    const CMapaLogico* mapa = DarTropa()->DarMapa();
    return mapa && punto.x >= 0.0f && punto.z >= 0.0f &&
           punto.x < static_cast<float>(mapa->DarAncho()) &&
           punto.z < static_cast<float>(mapa->DarAlto());
}

bool CCerebroFamiliar::MoverSiDentro(const TVector2D& punto, uint32_t opciones) {
    return DentroDelMapa(punto) && DarTropa()->Mover(punto, opciones, -1);
}

TVector2D CCerebroFamiliar::BuscarPuntoCercano(const CTropa* amo, bool correr) const {
    const CTropa* familiar = DarTropa();
    const CMapaLogico* mapa = familiar->DarMapa();
    const TVector2D u = Unitario(amo->DarPosicion2D().Diferencia(familiar->DarPosicion2D()));
    const TVector2D centro = EstadoMovimiento(amo) == 2
                                 ? amo->DarMovimiento()->DarDestino()->Sumar(u)
                                 : amo->DarPosicion2D();
    TVector2D ultimo = familiar->DarPosicion2D();
    // The nearest ring is tried first, and each turn is probed on its negative side before its
    // positive one. With the master standing at (10, 10) due east of the familiar, the first probe
    // is (9.5, 10), between the two, and the second (10.5, 10).
    for (float radio = kPasoRadio; radio < kRadioMaximo; radio += kPasoRadio) {
        for (int a = 0; a < kNumAngulos; a++) {
            const float angulo = static_cast<float>(a) * kPasoAngulo;
            const TVector2D giro = u.Rotar(angulo);
            for (float signo : {-1.0f, 1.0f}) {
                ultimo = CrearVector2D(centro.x + signo * radio * giro.x,
                                       centro.z + signo * radio * giro.z);
                const bool enMuralla = mapa && mapa->DarMurallaEnPunto(ultimo, false);
                if (!enMuralla && DentroDelMapa(ultimo) &&
                    familiar->PuedeIrA(ultimo, correr ? uint32_t{OPCION_CORRER} : 0u, -1)) {
                    return ultimo;
                }
            }
        }
    }
    // No probe passed: the last one serves if it lies on the map, otherwise the familiar's own
    // position does, so the caller gets a point on every path.
    return DentroDelMapa(ultimo) ? ultimo : familiar->DarPosicion2D();
}
