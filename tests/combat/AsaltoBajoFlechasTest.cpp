// Troops carrying out an order under the arrows of archers on a wall, in the sample mission as the
// game loads it: the player's assault ladder sent onto the fort's south wall, an assault tower
// sent to dock on it and a cohort sent into the village below the fort each keep to the point
// their order stands them on once they get there, and get their work done; a troop standing idle
// with no order still steps back from archers it cannot reach. A troop that stepped away in the
// one tick it stood quiet at its point never got back to it, and the assault never came.
#include <algorithm>

#include <gtest/gtest.h>

#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "combat/actions/AccionAcoplarTorre.h"
#include "combat/actions/AccionAsaltarMuralla.h"
#include "combat/actions/AccionEntrarEstructura.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/MovimientoTropa.h"
#include "orders/Aleatorio.h"
#include "tests/combat/AsedioMuestra.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Far beyond what any of the orders takes: the bound only stops one that never ends.
constexpr int kTicksMaximos = 4000;
// Once at its point, a troop stays within this of it (squared), as the ladder's arrival asks.
constexpr float kRadioPuesto2 = 1.0f;
// The archers stand on the south wall's walkway near its west end, within their bows' reach of
// the ladder's and the tower's points before the wall and of the village's north side.
constexpr float kArquerosX = 44.5f;
constexpr float kMuroSurZ = 36.5f;
// Where the ladder goes up and the tower docks on the south wall.
constexpr float kEscalaX = 47.5f;
constexpr float kTorreX = 51.5f;
// Few enough not to kill the troops before their work is done.
constexpr int32_t kArqueros = 4;
// An idle troop counts as stepping back once this far (squared) from where it stood.
constexpr float kRetroceso2 = 1.0f;

enum TOrden { ORDEN_ESCALA, ORDEN_TORRE, ORDEN_ALDEA };

struct TCaso {
    const char* nombre;
    TOrden orden;
};

constexpr TCaso kCasos[] = {
    {"the mission's ladder sent onto the wall", ORDEN_ESCALA},
    {"an assault tower sent to dock on the wall", ORDEN_TORRE},
    {"a cohort sent into the village", ORDEN_ALDEA},
};

// What a troop did under the arrows.
struct TBajoFlechas {
    bool disparada = false;     // the archers had it as their target
    bool llego = false;         // it stood within the radius of its order's point
    float alejamiento2 = 0.0f;  // the farthest (squared) it was from that point since
    bool logrado = false;       // the ladder raised, the tower docked, the cohort inside
};

class AsaltoBajoFlechasTest : public AsedioMuestra {
protected:
    AsaltoBajoFlechasTest() : AsedioMuestra("asalto_bajo_flechas") {}

    // The game's first seed before the mission loads, as a game starts it.
    void SetUp() override {
        (void)PonerSemillaAleatorio(1);
        AsedioMuestra::SetUp();
    }

    CTropa* Romana(const char* tipo, const char* formacion, int32_t unidades, float x, float z) {
        return mundo.CrearTropa(mundo.BuscarObjetoPorNombre("Romanos"), 1.57f,
                                CrearVector3(x, 0.0f, z), unidades, tipo, formacion, true);
    }
    // The wall section under a point of the south wall.
    int32_t MuroSur(float x) {
        const CMuralla* muro =
            mundo.DarMapa().DarMurallaEnPunto(CrearVector2D(x, kMuroSurZ), false);
        EXPECT_NE(muro, nullptr) << "no wall section at " << x;
        return muro ? muro->id : -1;
    }
    static void Ordenar(CTropa* tropa, int32_t codigo, const TVector2D& punto, int32_t valor) {
        tropa->DarControl().EncolarOrden(CControlTropa::Registro(codigo, punto, valor));
    }

    // Gaulish archers standing on the south wall's walkway.
    void ArquerosEnMuro() {
        const TVector2D puesto = CrearVector2D(kArquerosX, kMuroSurZ);
        CMuralla* muro = mundo.DarMapa().DarMurallaEnPunto(puesto, false);
        ASSERT_NE(muro, nullptr);
        arqueros = mundo.CrearTropa(mundo.BuscarObjetoPorNombre("Barbaros"), -1.57f,
                                    CrearVector3(puesto.x, 0.0f, puesto.z), kArqueros,
                                    "ARQUERO_BARBARO", "ARQUERO_BARBARO_DEFAULT", false);
        ASSERT_NE(arqueros, nullptr);
        arqueros->ColocarEnMuralla(puesto, muro);
        ASSERT_TRUE(arqueros->EstaEnMuralla());
    }

    // The troop the case orders, given its order.
    CTropa* DarOrden(TOrden orden) {
        switch (orden) {
        case ORDEN_ESCALA: {
            CTropa* escala = BuscarTropa("Romanos", "Escala");
            if (escala) {
                Ordenar(escala, OT_MOVER, CrearVector2D(kEscalaX, kMuroSurZ), MuroSur(kEscalaX));
            }
            return escala;
        }
        case ORDEN_TORRE: {
            CTropa* torre = Romana("TORRE_ASALTO_ROMANA", "DOTACION_TORRE", 1, kTorreX, 28.0f);
            if (torre) {
                Ordenar(torre, OT_MOVER, CrearVector2D(kTorreX, kMuroSurZ), MuroSur(kTorreX));
            }
            return torre;
        }
        case ORDEN_ALDEA: {
            // The village's garrison turns Roman and known to all, so that the cohort may go in;
            // the ford's lookouts are away, so that only the archers fight it.
            if (CTropa* vigias = BuscarTropa("Barbaros", "Vigias")) {
                mundo.DestruirTropa(vigias);
            }
            CEstructura* aldea = Estructura("Aldea");
            CEstructura* guarnicion = Estructura("GuarnicionAldea");
            if (!aldea || !guarnicion) {
                return nullptr;
            }
            guarnicion->PonerCivilizacion(mundo.BuscarObjetoPorNombre("Romanos"));
            guarnicion->HacerConocidaPorTodos();
            CTropa* cohorte = Romana("LEGIONARIO", "LEGIONARIO_LINEA", 8, 40.0f, 30.0f);
            if (cohorte) {
                Ordenar(cohorte, OT_ENTRAR_ESTRUCTURA, TVector2D{}, aldea->DarHandle());
            }
            return cohorte;
        }
        }
        return nullptr;
    }

    // The point the troop's current action stands it on, while the action is still on its way
    // to it or waits there; false in any other step or action.
    static bool PuntoDeAccion(const CTropa& tropa, TOrden orden, TVector2D* punto) {
        const CAccion* accion = tropa.DarControl().DarAccion();
        if (const auto* escala = dynamic_cast<const CAccionAsaltarMuralla*>(accion);
            escala && orden == ORDEN_ESCALA && escala->DarPaso() < PASO_ASALTO_ESCALA) {
            *punto = escala->DarPuntoEspera();
            return true;
        }
        if (const auto* torre = dynamic_cast<const CAccionAcoplarTorre*>(accion);
            torre && orden == ORDEN_TORRE && torre->DarPaso() < PASO_ACOPLAR_ACOPLADA) {
            *punto = torre->DarPuntoAtraque();
            return true;
        }
        if (const auto* entrada = dynamic_cast<const CAccionEntrarEstructura*>(accion);
            entrada && orden == ORDEN_ALDEA && entrada->DarPaso() == PASO_ENTRAR_LLEGADA) {
            *punto = entrada->DarPuntoEntrada();
            return true;
        }
        return false;
    }

    bool Logrado(const CTropa* tropa, TOrden orden) {
        switch (orden) {
        case ORDEN_ESCALA: return EscalaPuesta() != nullptr;
        case ORDEN_TORRE: {
            const auto* accion =
                tropa ? dynamic_cast<const CAccionAcoplarTorre*>(tropa->DarControl().DarAccion())
                      : nullptr;
            return accion && accion->DarPaso() == PASO_ACOPLAR_ACOPLADA;
        }
        case ORDEN_ALDEA: {
            const CEstructura* aldea = Estructura("Aldea");
            return tropa && aldea && tropa->DarEstructuraAsignada() == aldea->DarHandle();
        }
        }
        return false;
    }
    // Gives the case's order with the archers shooting at the troop, and follows it until its
    // work is done.
    TBajoFlechas BajoFlechas(TOrden orden) {
        TBajoFlechas visto;
        CTropa* tropa = DarOrden(orden);
        if (!tropa || !arqueros) {
            ADD_FAILURE() << "no troop for the order, or no archers";
            return visto;
        }
        const int32_t id = tropa->DarHandle();
        Ordenar(arqueros, OT_ATACAR, TVector2D{}, id);
        // A ladder troop is gone once its ladder stands: its bearers make a troop of their own.
        const bool hecho = AvanzarHasta(kTicksMaximos, [&] {
            const CTropa* viva = BuscarTropaPorId(id);
            if (!viva) {
                return true;
            }
            const CComportamientoTropa* suyo = arqueros->DarComportamiento();
            visto.disparada = visto.disparada || (suyo && suyo->DarIdObjetivoActual() == id);
            TVector2D punto;
            if (PuntoDeAccion(*viva, orden, &punto)) {
                const float distancia = DistanciaPlano2(viva->DarPosicion2D(), punto);
                visto.llego = visto.llego || distancia < kRadioPuesto2;
                if (visto.llego) {
                    visto.alejamiento2 = std::max(visto.alejamiento2, distancia);
                }
            }
            return Logrado(viva, orden);
        });
        visto.logrado = hecho && Logrado(BuscarTropaPorId(id), orden);
        return visto;
    }

    CTropa* arqueros = nullptr;
};

TEST_F(AsaltoBajoFlechasTest, ATroopCarryingOutItsOrderKeepsToItsPointUnderTheArrows) {
    for (const TCaso& caso : kCasos) {
        SCOPED_TRACE(caso.nombre);
        // Each case in a world of its own, the mission just started.
        if (&caso != kCasos) {
            TearDown();
            SetUp();
        }
        ASSERT_NO_FATAL_FAILURE(ArquerosEnMuro());
        const TBajoFlechas visto = BajoFlechas(caso.orden);
        EXPECT_TRUE(visto.disparada) << "the archers never shot at it";
        EXPECT_TRUE(visto.llego) << "it never got to its point";
        EXPECT_LT(visto.alejamiento2, kRadioPuesto2) << "it left its point under the arrows";
        EXPECT_TRUE(visto.logrado) << "its work was never done";
    }
}

// The mission's ladder, standing idle below the wall with no order, is sent back from the
// arrows: it cannot reach the archers and its machine does not go for them.
TEST_F(AsaltoBajoFlechasTest, AnIdleTroopStepsBackFromArchersItCannotReach) {
    ASSERT_NO_FATAL_FAILURE(ArquerosEnMuro());
    CTropa* escala = BuscarTropa("Romanos", "Escala");
    ASSERT_NE(escala, nullptr);
    // Set down nearer the wall, where it holds no point of its own to walk back to.
    escala->Colocar(CrearVector2D(kEscalaX, 31.0f), true);
    escala->DarCerebro()->QuitarFlagOrden();
    const int32_t id = escala->DarHandle();
    const TVector2D inicio = escala->DarPosicion2D();
    const TVector2D arco = arqueros->DarPosicion2D();
    Ordenar(arqueros, OT_ATACAR, TVector2D{}, id);
    EXPECT_TRUE(AvanzarHasta(kTicksMaximos, [&] {
        const CTropa* viva = BuscarTropaPorId(id);
        const CMovimientoTropa* movimiento = viva ? viva->DarMovimiento() : nullptr;
        if (!movimiento || viva->DarControl().DarEstado() != ESTADO_MOVER) {
            return !viva;
        }
        const TVector2D destino = *movimiento->DarDestino();
        return DistanciaPlano2(destino, inicio) > kRetroceso2 &&
               DistanciaPlano2(destino, arco) > DistanciaPlano2(inicio, arco);
    }));
    EXPECT_NE(BuscarTropaPorId(id), nullptr) << "the idle ladder was never sent back";
}

}  // namespace
