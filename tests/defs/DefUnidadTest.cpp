/*
 * Checks how the text of a unit definition turns into a registered TDefUnidad. The tests write
 * small data files, load them with CargarFicheroDefiniciones, then look at the object found in the
 * registry, the returned status and the warnings gathered in mensajes. Single fields go through a
 * table of cases run by one parameterised test. Behaviour that needs weapons, formations, a second
 * record or another locale has its own test. Weapons and formations are loaded before the units
 * that name them, because the units end up holding pointers to those registered definitions.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <ostream>
#include <string>

#include "AyudaDefiniciones.h"
#include "defs/DefArma.h"
#include "defs/DefUnidad.h"
#include "defs/FicheroDefiniciones.h"
#include "defs/ValorHabilidad.h"
#include "world/NombresInternos.h"

namespace {

class UnidadesTest : public DefinicionesTest {
protected:
    // Loads one unit of type U with the given lines (a base unless told otherwise); returns it,
    // null when it was discarded.
    TDefUnidad* CargarUna(const std::string& lineas, int* estado = nullptr) {
        // The *TIPO line is written ahead of the caller's lines, so whatever is looked up by unit
        // type while reading already finds U. Base is left to the caller, since a unit without one
        // is discarded.
        const int resultado = CargarFicheroDefiniciones(
            Escribir("Unidades.dat", "{\n*UNIDAD\n{\n*TIPO U\n" + lineas + "\n}\n}\n").c_str());
        // Without estado the load's status is dropped, and a failure then shows as the null
        // returned below or as a message.
        if (estado) {
            *estado = resultado;
        }
        return BuscarDefUnidad("U");
    }
};

struct CasoCampo {
    // Doubles as the suffix of the test's name in gtest, so it must be unique in the table and
    // made of letters and digits.
    const char* nombre;
    // Placed after a *BASE line that the test adds, so a case lists just the lines it is about.
    const char* lineas;
    // Runs on a unit already known to be non-null. An ASSERT inside it leaves just the lambda, and
    // the test body still goes on to check the messages.
    std::function<void(const TDefUnidad&)> comprobar;
};

// A case prints as its name, so the test listing stays short.
void PrintTo(const CasoCampo& caso, std::ostream* os) {
    *os << caso.nombre;
}

// Each row is loaded as a unit of its own and must produce no message, so input that warns belongs
// in NombresDesconocidosAvisanYSiguen instead. Masks are compared as whole numbers, which also
// catches stray bits: a flying unit with no blocking lines must end with 0, and one with
// FLAG_PENDIENTE2 with exactly the two bits of 0xC0.
const CasoCampo kCasosCampo[] = {
    {"VisionSeLimitaA25", "*RAD_VISION 40",
     [](const TDefUnidad& u) { EXPECT_EQ(u.radioVision, 25); }},
    {"Vision25SeQueda", "*RAD_VISION 25",
     [](const TDefUnidad& u) { EXPECT_EQ(u.radioVision, 25); }},
    {"RodeoDeLosDosRadios", "*RADIO_RODEO_X 3\n*RADIO_RODEO_Y 4",
     [](const TDefUnidad& u) {
         // The width is the length of the two radii taken as a vector: sqrt(3*3 + 4*4) = 5, and
         // its square is 25. A later *ANCHO_RODEO replaces it, as the next case shows.
         EXPECT_FLOAT_EQ(u.anchoRodeo, 5.0f);
         EXPECT_FLOAT_EQ(u.DarRadioRodeo2(), 25.0f);
     }},
    {"AnchoRodeoPosteriorManda", "*RADIO_RODEO_X 3\n*RADIO_RODEO_Y 4\n*ANCHO_RODEO 2",
     [](const TDefUnidad& u) { EXPECT_FLOAT_EQ(u.anchoRodeo, 2.0f); }},
    {"RodeoSinRadiosUsaElAncho", "*ANCHO_RODEO 3",
     [](const TDefUnidad& u) { EXPECT_FLOAT_EQ(u.DarRadioRodeo2(), 9.0f); }},
    {"AgresionAlCuadrado", "*RADIO2_AGRESION 10",
     [](const TDefUnidad& u) { EXPECT_FLOAT_EQ(u.radio2Agresion, 100.0f); }},
    {"VelocidadPorCuatro", "*VELOCIDAD 1.5\n*VELOCIDAD_PROYECTIL 2",
     [](const TDefUnidad& u) {
         // Speeds are stored at four times the written value: 1.5 becomes 6 and 2 becomes 8.
         EXPECT_FLOAT_EQ(u.velocidad, 6.0f);
         EXPECT_FLOAT_EQ(u.velocidadProyectil, 8.0f);
     }},
    {"DesplazamientoDeLaMaquina", "*DESPLAZAMIENTO_MAQUINA 1.25",
     [](const TDefUnidad& u) { EXPECT_FLOAT_EQ(u.desplazamientoMaquina, 1.25f); }},
    {"PcuMenosUnoTomaHabitantes", "*PCU -1\n*COSTE_HABITANTES 3",
     [](const TDefUnidad& u) { EXPECT_EQ(u.pcu, 3); }},
    {"PcuYPctSinValorSonUno", "*PCU\n*PCT\n*VIDA 5",
     [](const TDefUnidad& u) {
         // A keyword with no value counts as 1, and the keyword that follows must not be swallowed
         // as its value. *PCT and *VIDA are there to prove that reading resumes at the right
         // place.
         EXPECT_EQ(u.pcu, 1);
         EXPECT_EQ(u.pct, 1);
         EXPECT_EQ(u.vida, 5);
     }},
    {"PendienteDeAndador", "*FLAGSNOPASABLES FLAG_PENDIENTE1",
     [](const TDefUnidad& u) { EXPECT_EQ(u.flagsNoPasables, 0x1000E1u); }},
    {"PendienteDosAnyadeTres", "*FLAGSNOPASABLES FLAG_PENDIENTE2\n*FLAG FLAG_VOLADORA",
     [](const TDefUnidad& u) { EXPECT_EQ(u.flagsNoPasables, 0xC0u); }},
    {"VoladoraSinBloqueos", "*FLAG FLAG_VOLADORA",
     [](const TDefUnidad& u) { EXPECT_EQ(u.flagsNoPasables, 0u); }},
    {"FlagsEnLasDosPalabras", "*FLAG FLAG_CRITTER\n*FLAG FLAG_PUEDE_CURAR\n*FLAG FLAG_NO_ATAQUE",
     [](const TDefUnidad& u) {
         // One keyword, *FLAG, feeds two words: FLAG_PUEDE_CURAR goes to flags2 while the other
         // two are joined in flags. Comparing both words in full shows that no flag leaks into the
         // wrong one.
         EXPECT_EQ(u.flags, FLAG_CRITTER | FLAG_NO_ATAQUE);
         EXPECT_EQ(u.flags2, FLAG_PUEDE_CURAR);
     }},
    {"Terrenos", "*TERRENO AGUA_PROFUNDA\n*TERRENO FIN_ESCENARIO",
     [](const TDefUnidad& u) { EXPECT_EQ(u.mascaraTerreno, (1u << 2) | (1u << 11)); }},
    {"ValoresPorDefecto", "",
     [](const TDefUnidad& u) {
         // These are the values as stored, to be compared with what the reader leaves after
         // scaling. The default projectile speed is 0.1 in the field, whereas a written 2 is
         // stored as 8.
         EXPECT_EQ(u.manaInicial, 30000);
         EXPECT_EQ(u.maxUnidadesTropa, 16);
         EXPECT_EQ(u.potenciaTropa, 100);
         EXPECT_EQ(u.costeHabitantes, 1);
         EXPECT_EQ(u.coordConstruir[0], 2);
         EXPECT_EQ(u.idTexConstruir, 2);
         EXPECT_FLOAT_EQ(u.radio2Agresion, 125.0f);
         EXPECT_FLOAT_EQ(u.velocidadProyectil, 0.1f);
         EXPECT_FLOAT_EQ(u.ancho, 0.6f);
         EXPECT_FLOAT_EQ(u.factorReparacion, 50.0f);
         EXPECT_FLOAT_EQ(u.cantidadHumoRastro, 1.0f);
         EXPECT_FLOAT_EQ(u.desplazamientoMaquina, 0.0f);
         EXPECT_EQ(u.formacionTropaPequenya, nullptr);
         // No special kind is -1 rather than 0. The special attack exists even so, which is why
         // ataqueEspecial can be dereferenced below with no *ESPECIAL in the data.
         EXPECT_EQ(u.tipoEspecial, -1);
         EXPECT_EQ(u.unidadAfin, nullptr);
         EXPECT_EQ(u.ataqueEspecial->melee, 0);
     }},
    {"TextosYPuntos",
     "*RAZA Romanos\n*IDENTIFICADOR INF_PESADA\n*NOMBRE_UNIDAD \"Legionarios de Roma\"\n"
     "*MOTOR legionario\n*UNIDAD_AFIN VELITE\n*POSICION_PROYECTIL 0.5 1.5 2.5\n"
     "*CENTRO_RODEO 1 2\n*COORDPINFO 3 4\n*TIPO_FAMILIAR lobo\n*GRUPO_SELECCION INFANTERIA",
     [](const TDefUnidad& u) {
         EXPECT_STREQ(u.raza, "Romanos");
         EXPECT_STREQ(u.grupoSeleccion, "INFANTERIA");
         EXPECT_STREQ(u.identificador, "INF_PESADA");
         // Quotes let a value contain spaces; they are not part of the stored text.
         EXPECT_STREQ(u.nombreUnidad, "Legionarios de Roma");
         EXPECT_STREQ(u.motor, "legionario");
         EXPECT_STREQ(u.unidadAfin, "VELITE");
         EXPECT_FLOAT_EQ(u.posicionProyectil[2], 2.5f);
         EXPECT_FLOAT_EQ(u.centroRodeo[1], 2.0f);
         EXPECT_EQ(u.coordPInfo[1], 4);
         // Interned names are compared by their handle, and case does not matter: lobo in the data
         // equals LOBO here.
         EXPECT_EQ(u.tipoFamiliar, InternarNombre("LOBO"));
     }},
    {"HabilidadesConocidas", "*HABILIDAD pilum\n*HABILIDAD NO_EXISTE\n*HABILIDAD FRENESI",
     [](const TDefUnidad& u) {
         // Three abilities are written and two are kept. The unknown one is dropped without a
         // message, and the others keep their order in the file, whatever their case.
         ASSERT_EQ(u.habilidades.DarNumElementos(), 2);
         EXPECT_EQ(u.habilidades[0], InternarNombre("PILUM"));
         EXPECT_EQ(u.habilidades[1], InternarNombre("FRENESI"));
     }},
    {"EstadosYPosiciones",
     "*ESTADO { *NOMBRE NORMAL *DANYO { *MELEE 60 } }\n*ESTADO { *NOMBRE CORRIENDO }\n"
     "*POSICIONES { *POSICION 1 2 *POSICION 3 4 }",
     [](const TDefUnidad& u) {
         // The case receives a const reference, but CargarUna hands out a non-const object, so
         // casting the const away to call the lookup is well defined.
         auto& unidad = const_cast<TDefUnidad&>(u);
         ASSERT_NE(unidad.BuscarDanyoEstado("NORMAL"), nullptr);
         EXPECT_EQ(unidad.BuscarDanyoEstado("NORMAL")->danyo.melee, 60);
         // State names are matched with their case, unlike the interned names and the definition
         // lookups, which accept either.
         EXPECT_EQ(unidad.BuscarDanyoEstado("normal"), nullptr);
         EXPECT_NE(unidad.BuscarDanyoEstado("CORRIENDO"), nullptr);
         ASSERT_EQ(u.posiciones.DarNumElementos(), 2);
         EXPECT_FLOAT_EQ(u.posiciones[1].x, 3.0f);
         EXPECT_FLOAT_EQ(u.posiciones[1].y, 4.0f);
     }},
    {"EspecialDeMaquina",
     "*ESPECIAL { *TIPO ESPECIAL_MAQUINA *ATAQUE { *GOLPE 30 } *DEFENSA { *MELEE 20 }\n"
     "*ENGANCHE { *REPRESENTACION rueda *POSICION 1 2 *REF_UNIDAD 3 4 *REF_POS 5 6 }\n"
     "*ENGANCHE { *REPRESENTACION eje } }",
     [](const TDefUnidad& u) {
         EXPECT_EQ(u.tipoEspecial, ESPECIAL_MAQUINA);
         EXPECT_EQ(u.ataqueEspecial->golpe, 30);
         EXPECT_EQ(u.defensaEspecial->melee, 20);
         ASSERT_EQ(u.enganches->DarNumElementos(), 2);
         // The hitches are held as pointers in a list that is itself reached through a pointer,
         // hence the double step.
         const TEnganche* e = (*u.enganches)[0];
         EXPECT_STREQ(e->representacion, "rueda");
         EXPECT_FLOAT_EQ(e->posicion[1], 2.0f);
         // Tells a hitch that had a *REF_UNIDAD line from one that did not; the second hitch has
         // none and must stay false.
         EXPECT_TRUE(e->refUnidadPuesta);
         EXPECT_EQ(e->refUnidad[1], 4);
         EXPECT_FLOAT_EQ(e->refPos[0], 5.0f);
         EXPECT_FALSE((*u.enganches)[1]->refUnidadPuesta);
     }},
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one inherited through UnidadesTest.
class CampoUnidadTest : public UnidadesTest, public ::testing::WithParamInterface<CasoCampo> {};

TEST_P(CampoUnidadTest, SeGuardaComoDebe) {
    const CasoCampo& caso = GetParam();
    // The base comes first and is valid, so a case can fail only through its own lines.
    const TDefUnidad* unidad = CargarUna(std::string("*BASE INFANTERIA_LIGERA\n") + caso.lineas);
    ASSERT_NE(unidad, nullptr);
    caso.comprobar(*unidad);
    EXPECT_TRUE(mensajes.empty());
}

// The generator names each test after its case instead of its index, so inserting a row does not
// rename the others.
INSTANTIATE_TEST_SUITE_P(Casos, CampoUnidadTest, ::testing::ValuesIn(kCasosCampo),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(UnidadesTest, SinBaseSeDescartaConSuMensaje) {
    int estado = 0;
    EXPECT_EQ(CargarUna("*BASE NO_ES_UN_TIPO", &estado), nullptr);
    // The status is 1 because the discarded unit is the last record of the file; a failure
    // followed by a good record is not reported this way.
    EXPECT_EQ(estado, 1);
    EXPECT_EQ(DarListaDefUnidades()->DarNumElementos(), 0);
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0], "Tipo de unidad U sin base definida");
}

// A *NOMBRE inside *ESPECIAL rejects the whole unit, while an unknown *TIPO in the same block just
// warns and leaves the unit usable.
TEST_F(UnidadesTest, EspecialConNombreFallaLaUnidad) {
    int estado = 0;
    EXPECT_EQ(CargarUna("*BASE ARQUERO\n*ESPECIAL { *NOMBRE algo }", &estado), nullptr);
    EXPECT_EQ(estado, 1);
}

TEST_F(UnidadesTest, ArmaEspecialSeBuscaPorElTipoLeidoAntes) {
    // Both types get a weapon for the state, so the null expected for V below cannot come from a
    // missing weapon.
    const std::string armas = Escribir(
        "Armas.dat", "{\n*ARMA { *UNIDAD U *ESTADO MAQUINA *RITMO 4 }\n"
                     "*ARMA { *UNIDAD V *ESTADO MAQUINA *RITMO 4 }\n}\n");
    ASSERT_EQ(CargarFicheroDefiniciones(armas.c_str()), 0);
    // The two units differ in where *TIPO stands. U has its type when *ARMA is read, so the search
    // by type and state succeeds. V reads *ARMA first, with no type yet to search by, and ends
    // with a null weapon. The load still returns 0, so order matters in the data and nothing
    // reports it.
    const std::string unidades = Escribir(
        "Unidades.dat",
        "{\n*UNIDAD\n{\n*TIPO U\n*BASE CATAPULTA\n*ESPECIAL { *ARMA MAQUINA }\n}\n"
        "*UNIDAD\n{\n*BASE CATAPULTA\n*ESPECIAL { *ARMA MAQUINA }\n*TIPO V\n}\n}\n");
    ASSERT_EQ(CargarFicheroDefiniciones(unidades.c_str()), 0);
    ASSERT_NE(BuscarDefUnidad("U"), nullptr);
    ASSERT_NE(BuscarDefUnidad("U")->armaEspecial, nullptr);
    EXPECT_STREQ(BuscarDefUnidad("U")->armaEspecial->unidad, "U");
    ASSERT_NE(BuscarDefUnidad("V"), nullptr);
    EXPECT_EQ(BuscarDefUnidad("V")->armaEspecial, nullptr);
}

TEST_F(UnidadesTest, NombresDesconocidosAvisanYSiguen) {
    const TDefUnidad* unidad =
        CargarUna("*BASE ARQUERO\n*ORDEN_GRUPO ORDEN_GRUPO_FILA3\n*ORDEN_GRUPO FILA_NADA\n"
                  "*FLAG FLAG_NADA\n*TERRENO LAVA\n*FLAGSNOPASABLES FLAG_NADA\n"
                  "*ESPECIAL { *TIPO ESPECIAL_NADA }\n*FORMACION NO_EXISTE");
    ASSERT_NE(unidad, nullptr);
    // ORDEN_GRUPO_FILA3 is stored as 2, and the unknown name after it leaves that value untouched.
    EXPECT_EQ(unidad->ordenGrupo, 2);
    EXPECT_EQ(unidad->flags, 0u);
    EXPECT_EQ(unidad->mascaraTerreno, 0u);
    EXPECT_EQ(unidad->tipoEspecial, -1);
    EXPECT_EQ(unidad->formaciones.DarNumElementos(), 0);
    EXPECT_TRUE(HayMensaje("Orden Grupo FILA_NADA no definido"));
    EXPECT_TRUE(HayMensaje("Flag de tipo de unidad FLAG_NADA desconocido"));
    EXPECT_TRUE(HayMensaje("Terreno LAVA no definido"));
    EXPECT_TRUE(HayMensaje("Flag de casilla FLAG_NADA no definido"));
    EXPECT_TRUE(HayMensaje("Tipo de especial ESPECIAL_NADA no reconocido"));
    // Six names are unknown but five messages are expected: a formation that does not exist is
    // skipped silently.
    EXPECT_EQ(mensajes.size(), 5u);
}

TEST_F(UnidadesTest, FormacionesDeLaUnidad) {
    // Formations must be registered first, as the unit resolves their names to pointers.
    ASSERT_EQ(CargarFormaciones(
                  Escribir("Formaciones.dat",
                           "{\n*FORMACION { *IDENTIFICADOR CUADRO *GRUPO BASICA }\n"
                           "*FORMACION { *IDENTIFICADOR ADARVE *FLAG FLAG_MURALLA }\n"
                           "*FORMACION { *IDENTIFICADOR TIRO *FLAG FLAG_FUEGO }\n"
                           "*FORMACION { *IDENTIFICADOR TIRO_ADARVE *FLAG FLAG_FUEGO "
                           "*FLAG FLAG_MURALLA }\n"
                           "*FORMACION { *IDENTIFICADOR DOTACION *POSICIONES_MAQUINA { *FILAS 2 "
                           "*POSICION 1 0 0 POSICION_EMPUJAR empujar } }\n}\n")
                      .c_str()),
              0);
    // TIRO_ADARVE is listed before TIRO and ADARVE on purpose. It carries both flags, so a search
    // that took the first formation having the wanted flag would return it for plain fire or plain
    // wall and fail below.
    TDefUnidad* unidad = CargarUna("*BASE ARQUERO\n*FORMACION cuadro\n*FORMACION TIRO_ADARVE\n"
                                   "*FORMACION TIRO\n*FORMACION ADARVE\n"
                                   "*FORMACION_ESTANDAR DOTACION\n"
                                   "*FORMACION_TROPA_PEQUENYA adarve");
    ASSERT_NE(unidad, nullptr);
    // Four, not five: the standard formation is kept in its own field and does not join the list,
    // so TieneFormacion denies DOTACION.
    EXPECT_EQ(unidad->formaciones.DarNumElementos(), 4);
    EXPECT_TRUE(unidad->TieneFormacion(BuscarDefFormacion("CUADRO")));
    EXPECT_FALSE(unidad->TieneFormacion(BuscarDefFormacion("DOTACION")));
    EXPECT_EQ(unidad->BuscarFormacionDeGrupo("basica"), BuscarDefFormacion("CUADRO"));
    // TIRO declares no *GRUPO, so it answers to its own identifier as its group.
    EXPECT_TRUE(unidad->TieneFormacionDeGrupo("TIRO"));
    EXPECT_FALSE(unidad->TieneFormacionDeGrupo("NADA"));
    EXPECT_EQ(unidad->DarFormacionMuralla(), BuscarDefFormacion("ADARVE"));
    EXPECT_EQ(unidad->DarFormacionFuego(true), BuscarDefFormacion("TIRO_ADARVE"));
    EXPECT_EQ(unidad->DarFormacionFuego(false), BuscarDefFormacion("TIRO"));
    EXPECT_EQ(unidad->BuscarFormacionConFlags(FLAG_FUEGO | FLAG_MURALLA),
              BuscarDefFormacion("TIRO_ADARVE"));
    EXPECT_EQ(unidad->formacionEstandar, BuscarDefFormacion("DOTACION"));
    EXPECT_EQ(unidad->formacionTropaPequenya, BuscarDefFormacion("ADARVE"));
    // DOTACION is the one formation here with machine positions, and it is reachable just as the
    // standard formation, so the search has to look there too.
    EXPECT_TRUE(unidad->TienePosicionesMaquina());
    EXPECT_EQ(unidad->formaciones.DarRecorridos(), 0);
}

TEST_F(UnidadesTest, CritterUsaElMismoLector) {
    ASSERT_EQ(CargarFicheroDefiniciones(
                  Escribir("Critters.dat", "{\n*CRITTER { *TIPO CIERVO *BASE CIERVO "
                                           "*FLAG FLAG_CRITTER }\n}\n")
                      .c_str()),
              0);
    // A *CRITTER record lands in the same registry as the units, and the lookup ignores case.
    const TDefUnidad* ciervo = BuscarDefUnidad("ciervo");
    ASSERT_NE(ciervo, nullptr);
    EXPECT_EQ(ciervo->base, InternarNombre("CIERVO"));
    EXPECT_EQ(ciervo->flags, FLAG_CRITTER);
}

// A player whose locale writes decimals with a comma reads the same data as everyone else.
TEST_F(UnidadesTest, NumerosEnLocaleC) {
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string anterior = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale returns null and changes nothing, so skipping here leaves no locale to
    // restore.
    if (!std::setlocale(LC_ALL, "es_ES.UTF-8") && !std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        GTEST_SKIP() << "no hay un locale con coma decimal";
    }
    const TDefUnidad* unidad = CargarUna("*BASE ARQUERO\n*VELOCIDAD 1.5\n*RADIO2_AGRESION 2.5");
    const float valor = LeerFloatDeTexto("2.5");
    // Restored before any check, since a failing ASSERT returns at once and the locale belongs to
    // the whole process. A parser obeying the comma would stop at the point and read 1.5 as 1,
    // giving a speed of 4 instead of 6.
    std::setlocale(LC_ALL, anterior.c_str());
    ASSERT_NE(unidad, nullptr);
    EXPECT_FLOAT_EQ(unidad->velocidad, 6.0f);
    EXPECT_FLOAT_EQ(unidad->radio2Agresion, 6.25f);
    EXPECT_FLOAT_EQ(valor, 2.5f);
}

}  // namespace
