// The body base: the table of animation names, starts plain and blended, the convenience
// patterns, the variant drawn by Init and the body's save.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/Archivo.h"
#include "defs/DefVisual.h"
#include "defs/Definiciones.h"
#include "movement/bodies/Cuerpo.h"
#include "orders/Aleatorio.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/movement/ModeloPrueba.h"
#include "tests/movement/ServiciosCuerpoPrueba.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "world/ContextoSerializacion.h"

namespace {

// The smallest concrete body: it adds nothing but a type number, so what the tests see is the
// behaviour of the base.
class CCuerpoPrueba : public CCuerpo {
public:
    int32_t DarTipo() const override { return 99; }
};

// Definitions and the random seed are global, so each test sets them up afresh and frees the
// definitions afterwards. Nothing in these tests assigns escenario, so each save and load runs
// without a stage; tests that need a graphic pass a recorder to Init instead.
class CuerpoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ReiniciarDefiniciones(), 0);
        // The order gives the model's own animation indexes, CARGAR 2 and ANDAR 3, which differ
        // from the indexes of the body's name table. The numbers are lengths in frames for the
        // animations and slot counts for the two meshes.
        prueba::AnyadirModelo("modelo", {{"REPOSO", 990}, {"GIRAR", 396}, {"CARGAR", 792},
                                         {"ANDAR", 660}, {"ATAQUE_1", 594}},
                              {{"cuerpo", 2}, {"escudo", 3}});
        // A fixed seed makes the draws the same in each run.
        PonerSemillaAleatorio(1234);
    }
    void TearDown() override {
        LiberarDefiniciones();
        std::remove(ruta.c_str());
    }
    // A visual definition of that name with one model record per mesh of "modelo".
    static void Visual(const char* nombre, std::initializer_list<const char*> objetos) {
        // The ASSERTs in this helper end the helper and not the test that called it. The names are
        // copied with strcpy and must fit the definition's fields. A mesh may be named more than
        // once, as "tres" does with "cuerpo".
        auto* visual = CrearDefinicion<TDefVisual>();
        std::strcpy(visual->nombre, nombre);
        ASSERT_EQ(visual->normal.Init(0, 4), 0);
        for (const char* objeto : objetos) {
            auto* geometria = CrearDefinicion<TGeometriaVisual>();
            std::strcpy(geometria->objeto, "modelo");
            std::strcpy(geometria->geometria, objeto);
            ASSERT_EQ(visual->normal.Insertar(geometria, -1), 0);
        }
        DarListaDefVisuales()->Anyadir(visual);
    }
    // Writes the body to the file or reads it back, according to escribir, and returns the result:
    // 0 when it worked. Loading is meant for a fresh body that has had no Init.
    int Pasar(CCuerpo* cuerpo, bool escribir) {
        CContextoSerializacion contexto;
        contexto.PonerEscenarioVisual(escenario);
        return prueba::PasarObjeto(ruta, escribir, cuerpo, &contexto);
    }

    std::string ruta = prueba::RutaTemporal("cuerpo", "cuerpo.sav");
    IEscenarioVisual* escenario = nullptr;
};

TEST(TablaAnimacionesTest, NamesFindTheirFirstIndexAndOutsideIndexesAreEmpty) {
    // A name can stand at several indexes: CARGAR is at 68 and at 83, and the search returns the
    // lower one. The table ends at 177, and an index outside it gives an empty string, not null.
    EXPECT_EQ(BuscarAnimacionCuerpo("CARGAR"), 68);
    EXPECT_EQ(BuscarAnimacionCuerpo("GIRAR"), 45);
    EXPECT_EQ(BuscarAnimacionCuerpo("ATURDIR"), 177);
    EXPECT_EQ(BuscarAnimacionCuerpo("cargar"), -1) << "names keep their case";
    EXPECT_EQ(BuscarAnimacionCuerpo(nullptr), -1);
    EXPECT_STREQ(DarNombreAnimacionCuerpo(83), "CARGAR");
    EXPECT_STREQ(DarNombreAnimacionCuerpo(124), "TUMBAR");
    EXPECT_STREQ(DarNombreAnimacionCuerpo(167), "CONSTRUIR");
    EXPECT_STREQ(DarNombreAnimacionCuerpo(0), "REPOSO");
    EXPECT_STREQ(DarNombreAnimacionCuerpo(-1), "");
    EXPECT_STREQ(DarNombreAnimacionCuerpo(178), "");
}

TEST_F(CuerpoTest, ByNameThePlayIsTheFirstIndexAndTheCurrentOneIsNotRestarted) {
    CCuerpoPrueba cuerpo;
    ASSERT_EQ(cuerpo.Init("modelo", nullptr, false), 0);
    EXPECT_STREQ(cuerpo.DarNombreAnimacion(), "");
    cuerpo.ReproducirPorNombre("CARGAR", false, false, false, false);
    EXPECT_EQ(cuerpo.DarAnimacionActual(), 68);
    // 68 is the place in the name table, 2 the place of CARGAR among the model's animations.
    EXPECT_EQ(cuerpo.DarAnimacionModelo(), 2);

    cuerpo.Reproducir(45, true, false, false, false);
    // Frame 100 is a mark: a restart would lose it.
    cuerpo.PonerFrame(100);
    cuerpo.Reproducir(45, true, false, false, false);
    EXPECT_EQ(cuerpo.DarFrameActual(), 100) << "the current index is not restarted";
    // 46 is also GIRAR, so the model plays the same animation, but the table index differs and
    // that is enough to start it again. Backwards it begins at the last frame, 396 - 1 = 395.
    cuerpo.Reproducir(46, false, false, true, false);
    EXPECT_EQ(cuerpo.DarAnimacionActual(), 46);
    EXPECT_EQ(cuerpo.DarFrameActual(), 395) << "the second copy starts backwards at its end";
    EXPECT_EQ(cuerpo.DarReloj(), 1u);
}

TEST_F(CuerpoTest, AnAnimationTheModelLacksPlaysNoneFromFrameZeroWithoutADraw) {
    CCuerpoPrueba cuerpo;
    ASSERT_EQ(cuerpo.Init("modelo", nullptr, false), 0);
    const uint32_t semilla = DarSemillaAleatorio();
    // A random start is asked for, but with no animation there is no length to draw over, so the
    // seed must not move. The index 155 is kept all the same, with -1 as the model's animation.
    cuerpo.Reproducir(155, true, true, false, false);
    EXPECT_EQ(cuerpo.DarAnimacionActual(), 155);
    EXPECT_EQ(cuerpo.DarAnimacionModelo(), -1);
    EXPECT_EQ(cuerpo.DarFrameActual(), 0);
    EXPECT_EQ(cuerpo.DarAnimacion().DarVelocidad(), 1.0f);
    EXPECT_EQ(DarSemillaAleatorio(), semilla);
}

TEST_F(CuerpoTest, ARandomStartDrawsOnceOverTheAnimationsLength) {
    CCuerpoPrueba cuerpo;
    ASSERT_EQ(cuerpo.Init("modelo", nullptr, false), 0);
    const uint32_t semilla = DarSemillaAleatorio();
    // The expected frame is drawn first and the seed put back, so the body repeats the same draw.
    // Comparing the seed afterwards shows that it drew once over the 990 frames of REPOSO and did
    // nothing more with the generator.
    const int32_t esperado = AleatorioEntero(990);
    const uint32_t despues = DarSemillaAleatorio();
    PonerSemillaAleatorio(semilla);
    cuerpo.Reproducir(0, true, true, false, false);
    EXPECT_EQ(cuerpo.DarFrameActual(), esperado);
    EXPECT_EQ(DarSemillaAleatorio(), despues);
    EXPECT_NE(cuerpo.DarFlags() & FLAG_CUERPO_ALEATORIO, 0u);
}

TEST_F(CuerpoTest, ABlendIsFlaggedAndDrawnOverItsTimeAPlainStartIsNot) {
    prueba::CEscenarioRegistro registro;
    CCuerpoPrueba cuerpo;
    ASSERT_EQ(cuerpo.Init("modelo", &registro, false), 0);
    prueba::CObjetoGraficoRegistro* grafico = registro.Objeto(1);
    ASSERT_NE(grafico, nullptr);
    EXPECT_FALSE(grafico->visible) << "a new model is hidden";
    cuerpo.Mezclar(18, true, false, false, false);
    EXPECT_NE(cuerpo.DarFlags() & FLAG_CUERPO_MEZCLA, 0u);
    // The recorder packs both values into one number: 2 * 1000 + 150. A plain start leaves it at
    // 0.
    EXPECT_EQ(grafico->mezclas, 2150) << "blend mode 2 over 150";
    EXPECT_EQ(grafico->animacion, 3);
    cuerpo.Reproducir(0, true, false, false, false);
    EXPECT_EQ(cuerpo.DarFlags() & FLAG_CUERPO_MEZCLA, 0u);
    EXPECT_EQ(grafico->mezclas, 0);
}

TEST_F(CuerpoTest, EachPatternFixesItsChoicesAndAdmitsOnlyItsAnimations) {
    struct Caso {
        TPatronAnimacion patron;
        int32_t indice;
        TEleccionAnimacion eleccion;
        bool inicia;
        uint32_t flags;
    };
    // Where a pattern fixes a choice, the caller's is ignored: unaVez drops both the loop and the
    // backwards asked for, despegue drops the blend, and destrepar adds backwards and phase.
    // Others pass a choice on, such as golpe with its loop and unaVezSentido with its direction.
    // Reposo refuses 18 and unaVez refuses 83, although 83 has the same name as 68, which it
    // admits: the index counts, not the name.
    const Caso casos[] = {
        {TPatronAnimacion::reposo, 0, {.aleatorio = true, .mezclar = true}, true,
         FLAG_CUERPO_BUCLE | FLAG_CUERPO_ALEATORIO | FLAG_CUERPO_MEZCLA},
        {TPatronAnimacion::reposo, 18, {}, false, 0},
        {TPatronAnimacion::andar, 18, {.fase = true}, true, FLAG_CUERPO_BUCLE | FLAG_CUERPO_FASE},
        {TPatronAnimacion::empuje, 27, {}, true, FLAG_CUERPO_BUCLE | FLAG_CUERPO_ALEATORIO},
        {TPatronAnimacion::andarGiro, 31, {}, true, FLAG_CUERPO_BUCLE | FLAG_CUERPO_MEZCLA},
        {TPatronAnimacion::golpe, 49, {.bucle = true}, true, FLAG_CUERPO_BUCLE},
        {TPatronAnimacion::unaVez, 68, {.bucle = true, .atras = true}, true, 0},
        {TPatronAnimacion::unaVez, 83, {}, false, 0},
        {TPatronAnimacion::unaVezAtras, 83, {}, true, FLAG_CUERPO_ATRAS},
        {TPatronAnimacion::unaVezSentido, 123, {.atras = true}, true, FLAG_CUERPO_ATRAS},
        {TPatronAnimacion::destrepar, 153, {.bucle = true}, true,
         FLAG_CUERPO_BUCLE | FLAG_CUERPO_ATRAS | FLAG_CUERPO_FASE},
        {TPatronAnimacion::despegue, 159, {.mezclar = true}, true, 0},
    };
    for (const Caso& c : casos) {
        CCuerpoPrueba cuerpo;
        ASSERT_EQ(cuerpo.Init("modelo", nullptr, false), 0);
        cuerpo.IniciarPatron(c.patron, c.indice, c.eleccion);
        // A refused start leaves the new body as it was, with no animation, -1.
        EXPECT_EQ(cuerpo.DarAnimacionActual(), c.inicia ? c.indice : -1) << c.indice;
        // Just the five choice flags are compared, so other flags of the body cannot disturb the
        // table.
        const uint32_t eleccion = FLAG_CUERPO_BUCLE | FLAG_CUERPO_ALEATORIO | FLAG_CUERPO_ATRAS |
                                  FLAG_CUERPO_FASE | FLAG_CUERPO_MEZCLA;
        EXPECT_EQ(cuerpo.DarFlags() & eleccion, c.flags) << c.indice;
    }
}

TEST_F(CuerpoTest, QuitarBucleKeepsTheFrameAndPonerBucleLoopsAgain) {
    CCuerpoPrueba cuerpo;
    ASSERT_EQ(cuerpo.Init("modelo", nullptr, false), 0);
    cuerpo.Andar(false, false, false);
    // A frame well inside the 660 of ANDAR, so a restart at either change of the loop would show.
    cuerpo.PonerFrame(300);
    cuerpo.QuitarBucle();
    EXPECT_EQ(cuerpo.DarAnimacionActual(), 18);
    EXPECT_EQ(cuerpo.DarFlags() & FLAG_CUERPO_BUCLE, 0u);
    EXPECT_EQ(cuerpo.DarFrameActual(), 300);
    cuerpo.PonerBucle();
    EXPECT_NE(cuerpo.DarFlags() & FLAG_CUERPO_BUCLE, 0u);
    EXPECT_EQ(cuerpo.DarFrameActual(), 300);
}

TEST_F(CuerpoTest, AThreeModelVisualDrawsItsVariantAndALoadKeepsIt) {
    Visual("tres", {"cuerpo", "escudo", "cuerpo"});
    CCuerpoPrueba cuerpo;
    const uint32_t semilla = DarSemillaAleatorio();
    // The draw that Init should make, taken ahead of it and then undone by putting the seed back.
    // The result is held to 2, the last of the three variants.
    const int32_t variante = std::min(AleatorioEntero(3), 2);
    const uint32_t despues = DarSemillaAleatorio();
    PonerSemillaAleatorio(semilla);
    ASSERT_EQ(cuerpo.Init("tres", nullptr, false), 0);
    EXPECT_EQ(cuerpo.DarVariante(), variante);
    EXPECT_EQ(DarSemillaAleatorio(), despues);
    // The variant is a place in the visual's list, while DarObjeto is a mesh of the model:
    // variants 0 and 2 both name "cuerpo", mesh 0, and variant 1 names "escudo", mesh 1.
    EXPECT_EQ(cuerpo.DarAnimacion().DarObjeto(), variante == 1 ? 1 : 0);

    cuerpo.PonerColor(5);
    cuerpo.ReproducirPorNombre("ANDAR", true, false, false, false);
    cuerpo.PonerVisible(true);
    ASSERT_EQ(Pasar(&cuerpo, true), 0);
    const auto guardado = prueba::Leer(ruta);
    CCuerpoPrueba cargado;
    ASSERT_EQ(Pasar(&cargado, false), 0);
    // Init draws a variant, but a load has to take it from the save: a draw here could change the
    // model and would shift the random numbers that follow.
    EXPECT_EQ(DarSemillaAleatorio(), despues) << "a load draws nothing";
    EXPECT_EQ(cargado.DarVariante(), variante);
    EXPECT_EQ(cargado.DarColor(), 5);
    EXPECT_EQ(cargado.DarAnimacionActual(), 18);
    EXPECT_TRUE(cargado.EstaVisible());
    // This writes over the same file, so the bytes of the first save had to be read into guardado
    // before.
    ASSERT_EQ(Pasar(&cargado, true), 0);
    EXPECT_EQ(prueba::Leer(ruta), guardado) << "save, load and save again give the same bytes";
}

TEST_F(CuerpoTest, ALongNameIsKeptWholeThroughASave) {
    const std::string largo(60, 'n');
    prueba::AnyadirModelo("corto", {{"REPOSO", 66}});
    CCuerpoPrueba cuerpo;
    // Init succeeds even though nothing in the catalogue has this name; the body simply has no
    // model, before the save and after it.
    ASSERT_EQ(cuerpo.Init(largo.c_str(), nullptr, false), 0);
    EXPECT_EQ(cuerpo.DarNombre(), largo);
    ASSERT_EQ(Pasar(&cuerpo, true), 0);
    CCuerpoPrueba cargado;
    ASSERT_EQ(Pasar(&cargado, false), 0);
    EXPECT_EQ(cargado.DarNombre(), largo);
    EXPECT_FALSE(cargado.TieneModelo()) << "the catalogue has no model of that name";
}

TEST_F(CuerpoTest, AColourWithoutADrawnModelIsOnlyKeptAndWithOneDressesEverySlot) {
    CCuerpoPrueba sinModelo;
    ASSERT_EQ(sinModelo.Init("otro", nullptr, false), 0);
    // Nothing is defined under "otro" and there is no stage, so the colour has nothing to dress
    // and is only remembered.
    sinModelo.PonerColor(3);
    EXPECT_EQ(sinModelo.DarColor(), 3);

    prueba::CEscenarioRegistro registro;
    CCuerpoPrueba cuerpo;
    ASSERT_EQ(cuerpo.Init("modelo", &registro, false), 0);
    cuerpo.PonerColor(4);
    const prueba::CObjetoGraficoRegistro* grafico = registro.Objeto(1);
    ASSERT_NE(grafico, nullptr);
    EXPECT_EQ(grafico->texturas.size(), 2u) << "the first mesh has two slots";
    // Slot 1 is the second and last slot of "cuerpo", so the colour went past the first one. If
    // the slot were missing, at() would throw and the test would fail.
    EXPECT_EQ(grafico->texturas.at(1), 4);
}

TEST_F(CuerpoTest, ABadSavedVariantFailsTheLoad) {
    Visual("dos", {"cuerpo", "escudo"});
    // A seed that draws the second model.
    uint32_t semilla = 1;
    // The comma sets the seed before each draw, so each turn tests one seed, and the loop ends at
    // the first whose draw gives 1.
    while (PonerSemillaAleatorio(semilla), AleatorioEntero(2) < 1) {
        semilla++;
    }
    // The loop's own test used up the draw, so the seed is set again for Init to get the same 1.
    PonerSemillaAleatorio(semilla);
    CCuerpoPrueba cuerpo;
    ASSERT_EQ(cuerpo.Init("dos", nullptr, false), 0);
    ASSERT_EQ(cuerpo.DarVariante(), 1);
    ASSERT_EQ(Pasar(&cuerpo, true), 0);
    // The catalogue is built again with a "dos" of one model, so the only valid variant is now 0
    // and the saved 1 is out of range. The load has to report this instead of picking another
    // model.
    LiberarDefiniciones();
    ASSERT_EQ(ReiniciarDefiniciones(), 0);
    Visual("dos", {"cuerpo"});
    prueba::AnyadirModelo("modelo", {{"REPOSO", 990}});
    CCuerpoPrueba cargado;
    EXPECT_EQ(Pasar(&cargado, false), 1) << "the visual has no second model any more";
}

}  // namespace
