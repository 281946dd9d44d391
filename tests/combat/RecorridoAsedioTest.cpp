// The siege of the sample mission's fort, in play from the data as the game loads it: a Roman
// ram ordered against the fort's gate runs at it and strikes it; the player's assault ladder
// ordered onto the south wall is raised against it and its bearers climb it to the walkway; the
// siege played twice from the same orders ends with the same world.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "combat/actions/AccionAsaltarMuralla.h"
#include "combat/actions/AccionPuerta.h"
#include "combat/actions/EscalaMuralla.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "orders/Aleatorio.h"
#include "structures/Estructura.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "tests/combat/AsedioMuestra.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// Ticks far beyond what the siege takes: the bound only stops one that never happens.
constexpr int kTicksMaximos = 6000;

class RecorridoAsedioTest : public AsedioMuestra {
protected:
    RecorridoAsedioTest() : AsedioMuestra("recorrido_asedio") {}

    // A Roman machine with its crew, on the open ground at that point.
    CTropa* Maquina(const char* tipo, const char* formacion, float x, float z) {
        return mundo.CrearTropa(mundo.BuscarObjetoPorNombre("Romanos"), 0.0f,
                                CrearVector3(x, 0.0f, z), 1, tipo, formacion, true);
    }

    // The world's saved block and the game generator's seed: what two runs must repeat.
    std::vector<uint8_t> Huella() {
        const std::string ruta = prueba::RutaTemporal("recorrido_asedio", "huella.bin");
        const int resultado = prueba::Pasar(ruta, true, [&](CArchivo* archivo) {
            CContextoSerializacion contexto;
            int32_t semilla = static_cast<int32_t>(DarSemillaAleatorio());
            return mundo.Serializar(archivo, &contexto) | archivo->SerializarEntero32(&semilla);
        });
        EXPECT_EQ(resultado, 0);
        std::vector<uint8_t> bytes = prueba::Leer(ruta);
        std::remove(ruta.c_str());
        return bytes;
    }
    // The mission loaded and started again, as SetUp does, with the game's first seed.
    void Recargar() {
        mundo.Cerrar();
        (void)PonerSemillaAleatorio(1);
        ASSERT_EQ(mundo.CargarMision("Misiones\\Romanos\\Romanos01.MSS", &modo), 0);
        mundo.CrearMapasVisibilidad(true, mundo.DarCivilizaciones().DarNumElementos());
        ASSERT_EQ(mundo.Iniciar(), 0);
    }

    // The first Roman troop of that type; null when there is none.
    CTropa* TropaDeTipo(const char* tipo) {
        CCivilizacion* roma = mundo.BuscarObjetoPorNombre("Romanos");
        for (auto* nodo = roma->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
            CTropa* tropa = nodo->elemento;
            if (std::strcmp(tropa->DarDefUnidad()->tipo, tipo) == 0) {
                return tropa;
            }
        }
        return nullptr;
    }
    static bool AlgunoEnMuralla(const CTropa* tropa) {
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (nodo->elemento->DarVida() > 0 && nodo->elemento->EstaEnMuralla()) {
                return true;
            }
        }
        return false;
    }

    struct TAsaltoEscala {
        bool colocando = false;  // the bearers were seen raising the ladder
        bool puesta = false;     // the ladder became a structure against the wall
        bool subieron = false;   // its climbers stood on the walkway
    };
    // The player's ladder, hidden with its bearers south of the fort at the start, ordered onto
    // the south wall: carried before it and raised, then its bearers, a troop of their own once
    // it stands, sent up it to the walkway.
    TAsaltoEscala EscalaContraMuralla() {
        TAsaltoEscala asalto;
        CTropa* escala = TropaDeTipo("ESCALA_ROMANA");
        if (!escala) {
            ADD_FAILURE() << "no ladder troop";
            return asalto;
        }
        const TVector2D muro = CrearVector2D(47.5f, 36.5f);
        const CMuralla* sur = mundo.DarMapa().DarMurallaEnPunto(muro, false);
        if (!sur) {
            ADD_FAILURE() << "no wall section under the point";
            return asalto;
        }
        escala->DarControl().EncolarOrden(CControlTropa::Registro(OT_MOVER, muro, sur->id));
        const int32_t id = escala->DarHandle();
        asalto.puesta = AvanzarHasta(kTicksMaximos, [&] {
            const CTropa* viva = BuscarTropaPorId(id);
            const auto* accion = viva ? dynamic_cast<const CAccionAsaltarMuralla*>(
                                            viva->DarControl().DarAccion())
                                      : nullptr;
            asalto.colocando = asalto.colocando || (accion && accion->EstaColocandoEscala());
            return !viva || EscalaPuesta() != nullptr;
        }) && EscalaPuesta() != nullptr;
        CTropa* escaleros = asalto.puesta ? TropaDeTipo("ESCALERO_ROMANO") : nullptr;
        if (!escaleros) {
            return asalto;
        }
        escaleros->DarControl().EncolarOrden(CControlTropa::Registro(OT_MOVER, muro, sur->id));
        const int32_t idEscaleros = escaleros->DarHandle();
        asalto.subieron = AvanzarHasta(kTicksMaximos, [&] {
            const CTropa* vivos = BuscarTropaPorId(idEscaleros);
            return !vivos || AlgunoEnMuralla(vivos);
        }) && BuscarTropaPorId(idEscaleros) != nullptr;
        return asalto;
    }

    struct TAsaltoPuerta {
        bool golpeo = false;  // the ram played its strike at the gate
        int32_t vidaInicial = 0;
        int32_t vidaFinal = 0;
    };
    // A Roman ram ordered against the gate from the open ground before it, stepped until its
    // first blow has told on the gate.
    TAsaltoPuerta ArieteContraPuerta() {
        TAsaltoPuerta asalto;
        CEstructura* puerta = Estructura("PuertaCastro");
        CTropa* ariete = Maquina("ARIETE", "DOTACION_ARIETE", 34.0f, 43.0f);
        if (!puerta || !ariete) {
            ADD_FAILURE() << "no gate or no ram";
            return asalto;
        }
        asalto.vidaInicial = puerta->DarVida();
        const int32_t id = ariete->DarHandle();
        ariete->DarControl().EncolarOrden(
            CControlTropa::Registro(OT_ATACAR, TVector2D{}, puerta->DarHandle()));
        EXPECT_TRUE(AvanzarHasta(kTicksMaximos, [&] {
            const CTropa* vivo = BuscarTropaPorId(id);
            const auto* accion =
                vivo ? dynamic_cast<const CAccionPuerta*>(vivo->DarControl().DarAccion()) : nullptr;
            asalto.golpeo = asalto.golpeo || (accion && accion->DarPaso() == PASO_ARIETE_GOLPE);
            return !vivo || (asalto.golpeo && puerta->DarVida() < asalto.vidaInicial);
        }));
        EXPECT_NE(BuscarTropaPorId(id), nullptr) << "the ram fell before its first blow";
        asalto.vidaFinal = puerta->DarVida();
        return asalto;
    }
};

TEST_F(RecorridoAsedioTest, ARamOrderedAgainstTheFortsGateStrikesIt) {
    const TAsaltoPuerta asalto = ArieteContraPuerta();
    EXPECT_TRUE(asalto.golpeo) << "the ram never played its strike";
    EXPECT_LT(asalto.vidaFinal, asalto.vidaInicial) << "its blow did the gate no harm";
}

TEST_F(RecorridoAsedioTest, ALadderCarriedToTheWallIsRaisedAndClimbed) {
    const TAsaltoEscala asalto = EscalaContraMuralla();
    EXPECT_TRUE(asalto.colocando) << "the bearers never raised the ladder";
    ASSERT_TRUE(asalto.puesta) << "no ladder stands against the wall";
    EXPECT_TRUE(asalto.subieron) << "nobody climbed it onto the walkway";
}

TEST_F(RecorridoAsedioTest, TheSiegePlayedTwiceEndsInTheSameBytes) {
    std::vector<uint8_t> huellas[2];
    for (std::vector<uint8_t>& huella : huellas) {
        Recargar();
        (void)ArieteContraPuerta();
        (void)EscalaContraMuralla();
        huella = Huella();
    }
    ASSERT_FALSE(huellas[0].empty());
    EXPECT_TRUE(huellas[0] == huellas[1]) << "the two runs differ";
}

}  // namespace
