/*
 * Checks how ability records in a text file become TDefHabilidad values: times turned into ticks,
 * a capped vision radius, flag names spread over several words, and absolute or percentage
 * amounts. Most tests hand a few field lines to the fixture, which wraps them in a one-record
 * file, runs the general definitions loader and looks the result up by its interned name. The
 * loaded definitions sit in shared catalogues reached through free functions, so a test that loads
 * the same name twice empties them in between. Warnings from the reader are seen through the
 * inherited mensajes.
 */
#include <gtest/gtest.h>

#include <string>

#include "AyudaDefiniciones.h"
#include "defs/DefArma.h"
#include "defs/DefHabilidad.h"
#include "defs/FicheroDefiniciones.h"
#include "world/NombresInternos.h"

namespace {

class HabilidadesTest : public DefinicionesTest {
protected:
    // Wraps the lines in one record named FRENESI, so callers pass just the fields under test. The
    // load is checked with EXPECT because ASSERT needs a void function; a failed load is therefore
    // reported and the lookup still runs.
    const TDefHabilidad* CargarUna(const std::string& lineas) {
        EXPECT_EQ(CargarFicheroDefiniciones(
                      Escribir("Habilidades.dat",
                               "{\n*HABILIDAD\n{\n*NOMBRE FRENESI\n" + lineas + "\n}\n}\n")
                          .c_str()),
                  0);
        return BuscarDefHabilidad(InternarNombre("FRENESI"));
    }
};

// The unit in the file depends on the field. The first five times are whole seconds at 15 ticks
// each, so 4 gives 60. The two PARALIZA times are milliseconds, and *TIEMPO_ENTRE_DISPAROS is
// stored as written.
TEST_F(HabilidadesTest, TiemposEnTicks) {
    const TDefHabilidad* h = CargarUna(
        "*TIEMPO_DURACION 4\n*TIEMPO_ACTIVACION 2\n*TIEMPO_VIDA 1\n*TIEMPO_DURACION_EFECTO 3\n"
        "*TIEMPO_BLOQUEO_VISION_TARGET 5\n*TIEMPO_BASICO_PARALIZA 2500\n"
        "*TIEMPO_ESPECIAL_PARALIZA 100\n*TIEMPO_ENTRE_DISPAROS 7\n*RITMO 0.5");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->tiempoDuracion, 60);
    EXPECT_EQ(h->tiempoActivacion, 30);
    EXPECT_EQ(h->tiempoVida, 15);
    EXPECT_EQ(h->tiempoDuracionEfecto, 45);
    EXPECT_EQ(h->tiempoBloqueoVisionTarget, 75);
    // 2500 ms is 2.5 * 15 = 37.5 ticks and the fraction is dropped, giving 37; below, 100 ms is
    // 1.5 ticks and becomes 1.
    EXPECT_EQ(h->tiempoBasicoParaliza, 37);
    EXPECT_EQ(h->tiempoEspecialParaliza, 1);
    EXPECT_EQ(h->tiempoEntreDisparos, 7);
    EXPECT_FLOAT_EQ(h->ritmo, 0.5f);
}

TEST_F(HabilidadesTest, RadioDeVisionLimitado) {
    // A radius above 25 is cut to 25, so 30 is stored as 25, while 24 passes unchanged.
    EXPECT_EQ(CargarUna("*RADIO_VISION 30")->radioVision, 25);
    // Both loads use the name FRENESI, and a repeated name keeps its first definition in the
    // index. Without emptying the catalogues here, the second lookup would still give 25.
    LiberarDefiniciones();
    ReiniciarDefiniciones();
    EXPECT_EQ(CargarUna("*RADIO_VISION 24")->radioVision, 24);
}

TEST_F(HabilidadesTest, FlagsEnSusPalabras) {
    const TDefHabilidad* h = CargarUna(
        "*FLAG FLAG_MEJORIA_EXPERIENCIA\n*FLAG FLAG_NO_BOTON\n*FLAG FLAG_FAMILIAR\n"
        "*FLAG_ACTIVACION FLAG_HABILIDAD_FISICO\n*FLAG_ACTIVACION FLAG_HABILIDAD_VENENO\n"
        "*FLAG_ACTIVACION FLAG_HABILIDAD_ACELERAR_RECUPERACION_MANA\n"
        "*FLAG_ACTIVACION FLAG_HABILIDAD_MEJORIA_GENERAL_EGIPCIO_NIVEL_4\n"
        "*CONDICION_TROPA FLAG_CONDICION_NO_COMBATE\n"
        "*CONDICION_TARGET FLAG_CONDICION_TARGET_TROPA\n"
        "*FLAG_AUTOMATICA FLAG_AUTOMATICA_ATAQUE_LANZADO\n*ESTADO_ARMA FLAG_FUEGO");
    ASSERT_NE(h, nullptr);
    // The same *FLAG key fills two words: this flag goes to flagsTipo2, and the other two are
    // combined in flagsTipo. Their bit values mean something only together with the word they
    // belong to.
    EXPECT_EQ(h->flagsTipo2, FLAG_MEJORIA_EXPERIENCIA);
    EXPECT_EQ(h->flagsTipo, FLAG_NO_BOTON | FLAG_FAMILIAR_HABILIDAD);
    // *FLAG_ACTIVACION is split in the same way. Three of the four names set bits in this word,
    // and the mana recovery one goes to flagsActivacion2.
    EXPECT_EQ(h->flagsActivacion, 0x4001u | 0x40000000u);
    EXPECT_EQ(h->flagsActivacion2, FLAG_HABILIDAD_ACELERAR_RECUPERACION_MANA);
    // Troop and target conditions come from two different keys but share one word, so their bit
    // values must not overlap.
    EXPECT_EQ(h->condiciones, FLAG_CONDICION_NO_COMBATE | FLAG_CONDICION_TARGET_TROPA);
    EXPECT_EQ(h->flagsAutomatica, FLAG_AUTOMATICA_ATAQUE_LANZADO);
    EXPECT_EQ(h->estadoArma, FLAG_ARMA_FUEGO);
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(HabilidadesTest, FlagsDesconocidosAvisan) {
    const TDefHabilidad* h = CargarUna(
        "*FLAG X1\n*FLAG_ACTIVACION X2\n*CONDICION_TROPA X3\n*CONDICION_TARGET X4\n"
        "*FLAG_AUTOMATICA X5\n*ESTADO_ARMA X6");
    ASSERT_NE(h, nullptr);
    // An unknown name sets no bit in these words and does not stop the load. ORing them together
    // makes one comparison enough to show that they stayed at zero.
    EXPECT_EQ(h->flagsTipo | h->flagsTipo2 | h->flagsActivacion | h->condiciones |
                  h->flagsAutomatica | h->estadoArma,
              0u);
    for (const char* mensaje : {"Flag de tipo de habilidad X1 desconocido",
                                "Flag de activación de habilidad X2 desconocido",
                                "Flag de condicion de tropa X3 desconocido",
                                "Flag de condición de target X4 desconocido",
                                "Flag de condición de ejecución automática X5 desconocido",
                                "Flag de estado de arma X6 desconocido"}) {
        EXPECT_TRUE(HayMensaje(mensaje)) << mensaje;
    }
}

TEST_F(HabilidadesTest, ModificadoresEnOrden) {
    std::string lineas;
    // Values such as 0.5 and 39.5 are distinct and exact in a float, so a lost, repeated or
    // swapped entry shows up at its own index.
    for (int i = 0; i < 40; i++) {
        lineas += "*MODIFICADOR " + std::to_string(i) + ".5\n";
    }
    const TDefHabilidad* h = CargarUna(lineas);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->modificadores.DarNumElementos(), 40);
    for (int i = 0; i < 40; i++) {
        EXPECT_FLOAT_EQ(h->modificadores[i], i + 0.5f);
    }
}

TEST_F(HabilidadesTest, IconosYCursor) {
    const TDefHabilidad* h = CargarUna(
        "*ICONO 1\n*ICONO_COORD_X 2\n*ICONO_COORD_Y 3\n*CURSOR 4\n*CURSOR_COORD_X 5\n"
        "*CURSOR_COORD_Y 6\n*ICONO_SECUNDARIO 7\n*ICONO_SECUNDARIO_X 8\n*ICONO_SECUNDARIO_Y 9");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->iconoCoord[0], 2);
    EXPECT_EQ(h->iconoCoord[1], 3);
    EXPECT_EQ(h->cursor, 4);
    EXPECT_EQ(h->cursorCoord[0], 5);
    EXPECT_EQ(h->cursorCoord[1], 6);
    EXPECT_EQ(h->iconoSecundarioCoord[1], 9);
}

TEST_F(HabilidadesTest, ValoresYRangos) {
    const TDefHabilidad* h = CargarUna(
        "*GASTO_MANA_PUNTUAL_TROPA { *VALOR %40 *ORIGEN ORIGEN_MAXIMO_MANA_TROPA }\n"
        "*ROBO_MANA { *VALOR 12 }\n*INCREMENTO_ATAQUE { *MELEE { *VALOR %25 } }\n"
        "*INCREMENTO_DEFENSA_ATACADO { *GOLPE { *VALOR 3 } }\n*RANGO_MINIMO 1.5\n"
        "*RANGO_MAXIMO 9\n*RANGO_EFECTO 4\n*NIVEL_NECESARIO 2\n*VIDA_RECUPERADA 30\n"
        "*NOMBRE_TRADUCIBLE LTEXT_X");
    ASSERT_NE(h, nullptr);
    // The % sign makes an amount relative: %40 of a base of 1000 gives 400. Without it the amount
    // is absolute and the base is ignored, which is why *ROBO_MANA still gives 12 for a base of 0.
    EXPECT_FALSE(h->gastoManaPuntualTropa.absoluto);
    EXPECT_EQ(h->gastoManaPuntualTropa.Calcular(1000.0f), 400);
    EXPECT_EQ(h->roboMana.Calcular(0.0f), 12);
    EXPECT_EQ(h->incrementoAtaque.melee.Calcular(100.0f), 25);
    EXPECT_EQ(h->incrementoDefensaAtacado.golpe.Calcular(0.0f), 3);
    EXPECT_FLOAT_EQ(h->rangoMinimo, 1.5f);
    EXPECT_FLOAT_EQ(h->rangoEfecto, 4.0f);
    EXPECT_EQ(h->nivelNecesario, 2);
    EXPECT_EQ(h->vidaRecuperada, 30);
    EXPECT_STREQ(h->nombreTraducible, "LTEXT_X");
}

// The second PILUM differs in case and level, so the level found tells which record the index
// kept.
TEST_F(HabilidadesTest, DuplicadaSeListaDosVecesYSeIndexaUna) {
    ASSERT_EQ(CargarFicheroDefiniciones(
                  Escribir("H.dat", "{\n*HABILIDAD { *NOMBRE PILUM *NIVEL_NECESARIO 1 }\n"
                                    "*HABILIDAD { *NOMBRE pilum *NIVEL_NECESARIO 2 }\n"
                                    "*HABILIDAD { *NOMBRE INVENTADA *NIVEL_NECESARIO 3 }\n}\n")
                      .c_str()),
              0);
    // The list holds one entry per record read, including the repeated one and the one whose name
    // is not accepted.
    EXPECT_EQ(DarListaDefHabilidades()->DarNumElementos(), 3);
    const TDefHabilidad* pilum = BuscarDefHabilidad(InternarNombre("PILUM"));
    ASSERT_NE(pilum, nullptr);
    EXPECT_EQ(pilum->nivelNecesario, 1);
    // The last record, INVENTADA, stays in the list with a null name. Code that walks this list
    // must check nombre before using it.
    EXPECT_EQ(DarListaDefHabilidades()->DarCola()->elemento->nombre, nullptr);
    EXPECT_EQ(DarNombreHabilidad("PILUM"), InternarNombre("PILUM"));
}

}  // namespace
