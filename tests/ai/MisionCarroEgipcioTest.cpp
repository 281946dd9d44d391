// The Egyptian campaign's first mission as the game loads it: its script hands the Egyptians'
// computer player the escort of the supply cart and sends the cart down its road, the free
// pikemen and archers take their slots beside it and keep them all along the march, the cart
// waits two minutes with its guard at the road's first stop (the player's time to get there),
// and the cart's arrival at the gate ends the game in the computer's favour; alike in two runs.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaTacticas.h"
#include "ai/tactics/TacticaEscoltar.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Aleatorio.h"
#include "tests/script/EntornoScriptPrueba.h"
#include "tests/ai/MarchaEscoltaPrueba.h"
#include "tests/app/SumaMundo.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

using namespace marcha_escolta;

constexpr const char* kMision = "Misiones\\Egipcios\\Egipcios01.MSS";
// Ticks for the script's first pass to give the Egyptians their strategy and its escort.
constexpr int kTicksEstrategia = 50;
// The body type of a cart and of its horses.
constexpr int32_t kCuerpoCarro = 8;
// The cart's wait at its first stop, in ticks of 66 ms: it cannot be at the gate any sooner.
constexpr int kTicksParada = 120000 / 66;

// The game's end as the script declares it.
class CModoFinal : public CModoJuegoPrueba {
public:
    void FinalizarMision(bool victoria) override { finales.push_back(victoria); }
    std::vector<bool> finales;
};

class MisionCarroEgipcio : public PruebaMisionMuestra {
protected:
    MisionCarroEgipcio()
        : PruebaMisionMuestra("mision_carro", true,
                              {"Misiones/Egipcios/Egipcios01.MSS",
                               "Misiones/Egipcios/Egipcios01.scr"}) {}

    // Each run loads its own world below.
    void SetUp() override { ASSERT_TRUE(raiz.Lista()); }
    void TearDown() override {
        mundo.Cerrar();
        segundo.Cerrar();
    }

    // Loads and starts the mission as a game does, then steps until the script has given the
    // Egyptians their escort; answers that escort, null on failure.
    CTacticaEscoltar* Preparar(CMundo* m, CModoFinal* modoJuego) {
        (void)PonerSemillaAleatorio(1);
        m->PonerConfiguracion(&configuracion);
        configuracion.dificultad = 1;
        if (m->CargarMision(kMision, modoJuego) != 0) {
            return nullptr;
        }
        m->CrearMapasVisibilidad(true, m->DarCivilizaciones().DarNumElementos());
        if (m->Iniciar() != 0) {
            return nullptr;
        }
        CCivilizacion* egipcios = m->BuscarObjetoPorNombre("Egipcios");
        for (int i = 0; i < kTicksEstrategia && egipcios; i++) {
            if (CTacticaEscoltar* escolta = Escolta(*egipcios)) {
                return escolta;
            }
            m->Actualizar();
        }
        return nullptr;
    }

    static CTacticaEscoltar* Escolta(CCivilizacion& civilizacion) {
        CEstrategiaConTacticas* estrategia = DarEstrategiaConTacticas(civilizacion.DarEstrategia());
        if (!estrategia) {
            return nullptr;
        }
        for (CTactica* tactica : estrategia->DarTacticas()) {
            if (auto* escolta = dynamic_cast<CTacticaEscoltar*>(tactica)) {
                return escolta;
            }
        }
        return nullptr;
    }

    CModoFinal modoPrimero;
    CModoFinal modoSegundo;
    CMundo segundo;
};

TEST_F(MisionCarroEgipcio, TheScriptedEscortMarchesTheCartToTheGateAndTheComputerWinsAlikeInTwoRuns) {
    prueba::CSalidaGrabada salida;
    CTacticaEscoltar* primera = Preparar(&mundo, &modoPrimero);
    ASSERT_NE(primera, nullptr) << "the script gave the Egyptians no escort";
    CEnte* ente = mundo.DarTablaEntes().BuscarHandle(primera->DarEscolta()->DarIdEscoltado());
    ASSERT_TRUE(ente && ente->ComoTropa());
    EXPECT_STREQ(ente->ComoTropa()->DarDefUnidad()->tipo, "CARRO");
    EXPECT_EQ(ente->ComoTropa()->DarUnidades().DarNumElementos(), 3) << "the cart, two horses";
    // The cart and its horses wear the cart's body and think nothing of their own.
    for (CIteradorLista<CUnidad*> it(&ente->ComoTropa()->DarUnidades()); !it.Terminado();
         it.Siguiente()) {
        ASSERT_NE(it.DarElemento()->DarCuerpo(), nullptr);
        EXPECT_EQ(it.DarElemento()->DarCuerpo()->DarTipoCuerpo(), kCuerpoCarro);
        EXPECT_EQ(it.DarElemento()->DarCerebro(), nullptr);
    }
    const TResultado resultadoPrimera = HastaFinRuta(&mundo, primera);
    ASSERT_NE(resultadoPrimera.tick, -1) << "the cart never reached the end of its road";
    ComprobarMarcha(resultadoPrimera);
    EXPECT_GT(resultadoPrimera.tick, kTicksParada) << "the cart did not wait at its stop";
    EXPECT_EQ(modoPrimero.finales, std::vector<bool>{false}) << "the human lost, once";
    // The mission and its script load and run without a warning or a diagnostic.
    EXPECT_TRUE(escritorio.cajas.empty());
    // Print writes its text quoted, as the console shows it.
    EXPECT_EQ(salida.lineas,
              (std::vector<std::string>{"\"El carro del farao sale hacia Menfis\" ",
                                        "\"El carro del farao ha llegado a Menfis\" "}));
    const uint64_t sumaPrimera = suma_mundo::Suma(mundo);
    mundo.Cerrar();

    CTacticaEscoltar* segunda = Preparar(&segundo, &modoSegundo);
    ASSERT_NE(segunda, nullptr);
    EXPECT_EQ(HastaFinRuta(&segundo, segunda).tick, resultadoPrimera.tick);
    EXPECT_EQ(suma_mundo::Suma(segundo), sumaPrimera);
}

}  // namespace
