// The objectives' debug views: when the strategy runs them, what the village conquest and the
// support draw, and that drawing leaves the simulation as it was.
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "ai/objectives/ObjetivoConquistaPueblo2.h"
#include "ai/objectives/ObjetivoInterno.h"
#include "base/Lista.h"
#include "map/PlanificadorRegiones.h"
#include "tests/ai/EstrategiaPrueba.h"
#include "tests/ai/ObjetivosTacticaPrueba.h"
#include "tests/map/ContextoGrabador.h"

namespace {

// The recording context with the keys the test holds down.
class CContextoTeclas : public CContextoGrabador {
public:
    // Answers from the set alone, so a test presses a key by inserting its code and the real
    // keyboard has no part.
    bool TeclaPulsada(uint32_t tecla) const override { return teclas.count(tecla) != 0; }
    std::set<uint32_t> teclas;
};

class CObjetivoDibujado : public CObjetivoPrueba {
public:
    // Keeps the context of each call instead of drawing, so a test can check both how often it was
    // called and with what.
    void DebugDraw(IRenderContext* contexto) override { contextos.push_back(contexto); }
    std::vector<IRenderContext*> contextos;
};

class DepuracionEstrategiaTest : public EstrategiaPrueba {};

TEST_F(DepuracionEstrategiaTest, ObjectivesAreDrawnOnlyForTheLocalSideAndNeverHeadless) {
    CEstrategia* estrategia = Estrategia<CEstrategiaScript>(roma);
    auto* objetivo = new CObjetivoDibujado;
    ASSERT_EQ(objetivo->Init(estrategia->DarCerebro()), 0);
    estrategia->AnyadirObjetivo(objetivo, true);
    CContextoTeclas contexto;

    estrategia->DibujarDebug(&contexto, nullptr);
    EXPECT_TRUE(objetivo->contextos.empty());

    roma->PonerLocal(true);
    estrategia->DibujarDebug(&contexto, nullptr);
    // A null context stands for running without a display. The objective must not be called at
    // all, so the count stays at the one call made just before.
    estrategia->DibujarDebug(nullptr, nullptr);
    ASSERT_EQ(objetivo->contextos.size(), 1u);
    EXPECT_EQ(objetivo->contextos[0], &contexto);
}

TEST(DepuracionConquistaTest, HoldingPDrawsTheLastApproachSearchInThreeCyclingColours) {
    TNodoRegion regiones[4];
    CLista<TNodoRegion*> lista;
    for (int i = 0; i < 4; i++) {
        // Four strips side by side, each 10 wide: the third runs from x = 20 to 30, with y from 0
        // to 8.
        regiones[i].x0 = 10 * i;
        regiones[i].x1 = 10 * i + 10;
        regiones[i].y0 = 8;
        regiones[i].y1 = 0;
        ASSERT_NE(lista.Anyadir(&regiones[i]), nullptr);
    }
    CLista<TVector2D> puntos;
    ASSERT_NE(puntos.Anyadir(CrearVector2D(5.0f, 4.0f)), nullptr);
    ASSERT_NE(puntos.Anyadir(CrearVector2D(35.0f, 4.0f)), nullptr);
    CObjetivoConquistaPueblo2 conquista;
    conquista.AnotarBusquedaAproximacion(lista, puntos);
    CContextoTeclas contexto;

    // The search is already noted, so an empty drawing here is due only to the key not being held.
    conquista.DebugDraw(&contexto);
    EXPECT_TRUE(contexto.trazos.empty());
    conquista.DebugDraw(nullptr);

    contexto.teclas.insert('P');
    conquista.DebugDraw(&contexto);
    const auto cuadros = contexto.DeTipo(4);
    // Four regions, then the body of each point's arrow.
    ASSERT_EQ(cuadros.size(), 6u);
    // One colour more than the cycle has: the fourth region, index 3, takes the first colour
    // again.
    const uint32_t colores[] = {0x80ff0000u, 0x8000ff00u, 0x800000ffu, 0x80ff0000u};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cuadros[i].color, colores[i]);
        EXPECT_FLOAT_EQ(cuadros[i].a.x, 10.0f * i);
        EXPECT_FLOAT_EQ(cuadros[i].a.z, 0.0f);
        // Both corners checked have the region's left x, and the region's y becomes the drawing's
        // z: the third strip gives (20, 0) and (20, 8).
        EXPECT_FLOAT_EQ(cuadros[i].b.x, 10.0f * i);
        EXPECT_FLOAT_EQ(cuadros[i].b.z, 8.0f);
    }
    const auto marcas = contexto.DeTipo(1);
    ASSERT_EQ(marcas.size(), 2u);
    EXPECT_FLOAT_EQ(marcas[1].a.x, 35.0f);

    conquista.VaciarBusquedaAproximacion();
    // The recorder keeps earlier strokes, so they are cleared first. P is still held, which leaves
    // the emptied search as the only reason to draw nothing.
    contexto.trazos.clear();
    conquista.DebugDraw(&contexto);
    EXPECT_TRUE(contexto.trazos.empty());
}

const TVector2D kPuntoApoyo = CrearVector2D(20.0f, 12.0f);

class DepuracionApoyoTest : public ObjetivosTacticaPrueba {};

TEST_F(DepuracionApoyoTest, TheSupportDrawsALineToItsPointAndLeavesItsRecordAsItWas) {
    auto* apoyo = new CObjetivoInterno;
    ASSERT_EQ(apoyo->Init(cerebro, roma->DarIndice(), -1, kPuntoApoyo, false), 0);
    Registrar(apoyo);
    const CTropa* tropa = Romana(5.0f, 5.0f);
    Gestor().AsignarTropa(tropa->DarHandle(), apoyo, true);
    ASSERT_TRUE(apoyo->AnyadirTropaPrestada(tropa->DarHandle(), -1, nullptr));
    apoyo->Comenzar();
    Pasos(apoyo, 3);
    // The saved bytes stand for the objective's whole stored state; the same save after drawing
    // must match them exactly.
    const prueba::TBytesArchivo antes = Guardar(apoyo);

    CContextoTeclas contexto;
    apoyo->DebugDraw(&contexto);
    apoyo->DebugDraw(nullptr);
    // Taken after both calls, so the single line also shows that the null context added none.
    const auto lineas = contexto.DeTipo(2);
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_EQ(lineas[0].color, 0xff8080ffu);
    // The line starts at the tactic's own position, read after the steps, and not at the place
    // where the troop was created.
    const TVector2D desde = apoyo->DarTactica()->GetPosicion();
    EXPECT_FLOAT_EQ(lineas[0].a.x, desde.x);
    EXPECT_FLOAT_EQ(lineas[0].a.z, desde.z);
    EXPECT_FLOAT_EQ(lineas[0].b.x, kPuntoApoyo.x);
    EXPECT_FLOAT_EQ(lineas[0].b.z, kPuntoApoyo.z);
    EXPECT_EQ(Guardar(apoyo), antes);
}

}  // namespace
