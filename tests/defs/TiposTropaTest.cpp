/*
 * Reads troop types and troop blocks from text and checks the groups, powers and unit choices that
 * come out of them. The fixture loads the unit definitions first and the troop types second,
 * because each entry of a group points at a unit definition. The tests then look up groups by
 * name, ask them for a troop's group, a total power or a random unit, and fix the random seed so
 * that a choice can be predicted. The closing tests feed the reader missing, empty or foreign
 * files.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "AyudaDefiniciones.h"
#include "defs/Danyo.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/FicheroDefiniciones.h"
#include "defs/TiposTropa.h"
#include "orders/Aleatorio.h"
#include "troops/Tropa.h"

namespace {

// An entry's power is *POTENCIA_TROPA times *INCREMENTO_ENTRENAMIENTO: 90 x 4 = 360 for VELITE,
// 160 x 2 = 320 for LEGIONARIO and 300 x 1 = 300 for CATAPULTA. Changing these numbers changes the
// results expected further down.
const char kDefiniciones[] =
    "{\n*UNIDAD { *TIPO VELITE *RAZA Romanos *BASE INFANTERIA_LIGERA *POTENCIA_TROPA 90\n"
    "*INCREMENTO_ENTRENAMIENTO 4 }\n"
    "*UNIDAD { *TIPO LEGIONARIO *RAZA Romanos *BASE INFANTERIA_PESADA *POTENCIA_TROPA 160\n"
    "*INCREMENTO_ENTRENAMIENTO 2 }\n"
    "*UNIDAD { *TIPO CATAPULTA *RAZA Romanos *BASE CATAPULTA *POTENCIA_TROPA 300\n"
    "*INCREMENTO_ENTRENAMIENTO 1 *ESPECIAL { *TIPO ESPECIAL_MAQUINA } }\n"
    "*UNIDAD { *TIPO GUERRERO *RAZA Barbaros *BASE INFANTERIA_LIGERA }\n"
    "*RAZA { *NOMBRE_RAZA Romanos }\n}\n";

// Holds the odd cases on purpose: a repeated INFANTERIA group, an empty group, one whose counts
// are all 0, a unit nobody defines, a type of an undefined race, and a block entry with an unknown
// word, OTRA, between two flags.
const char kTipos[] =
    "{\n*DEFTIPOTROPA\n{\n*NOMBRE ESTANDAR\n*RAZA Romanos\n"
    "*GRUPO { *NOMBRE INFANTERIA *BASE *UNIDAD VELITE 40 *UNIDAD LEGIONARIO 60 NO_ENTRENABLE }\n"
    "*GRUPO { *NOMBRE MAQUINA *UNIDAD CATAPULTA 100 *UNIDAD GUERRERO 1 }\n"
    "*GRUPO { *NOMBRE INFANTERIA *UNIDAD LEGIONARIO 5 }\n"
    "*GRUPO { *NOMBRE VACIO }\n"
    "*GRUPO { *NOMBRE CEROS *UNIDAD VELITE 0 *UNIDAD LEGIONARIO 0 }\n"
    "*GRUPO { *NOMBRE PESADA *UNIDAD LEGIONARIO 1 *UNIDAD NINGUNA 5 }\n}\n"
    "*DEFTIPOTROPA { *NOMBRE ESTANDAR *RAZA Nadie }\n"
    "*DEFBLOQUETROPAS\n{\n*NOMBRE EJERCITO\n*GRUPO INFANTERIA 4 NECESARIO\n"
    "*GRUPO CENTURION 3 NECESARIO OTRA UNICO\n*GRUPO MAQUINA 2\n}\n}\n";

// Gives each test both files freshly loaded. The troop types live in the fixture, while the units
// they point at live in the global registry.
class TiposTropaTest : public DefinicionesTest {
protected:
    // The order matters: troop types resolve their unit names while being read, so the units must
    // be there already. A failed assertion here keeps the test body from running, though TearDown
    // still runs.
    void SetUp() override {
        DefinicionesTest::SetUp();
        ASSERT_EQ(CargarFicheroDefiniciones(Escribir("Defs.dat", kDefiniciones).c_str()), 0);
        ASSERT_EQ(LeerFicheroTiposTropa(&tipos, Escribir("Tipos.dat", kTipos).c_str()), 0);
        estandar = tipos.BuscarTipo("ESTANDAR", "Romanos");
        ASSERT_NE(estandar, nullptr);
    }
    // The troop types go before the base fixture is torn down, as their entries point at unit
    // definitions. The seed is global state, so it is set to a known value for whatever test runs
    // next.
    void TearDown() override {
        LiberarTiposTropa(&tipos);
        PonerSemillaAleatorio(1);
        DefinicionesTest::TearDown();
    }

    CTiposTropa tipos;
    // Points into tipos, so it holds only until the types are released.
    CDefTipoTropa* estandar = nullptr;
};

// A civilization that may train only some units, and records what it was asked.
struct CivilizacionFalsa {
    // Const, as the group asks through it without changing the civilization; that is why the
    // record of questions is mutable. Units are compared by address, and an empty list of
    // permitted units refuses everything.
    bool PuedeEntrenar(const TDefUnidad* unidad, int32_t cantidad) const {
        preguntas.emplace_back(unidad, cantidad);
        for (const TDefUnidad* permitida : permitidas) {
            if (permitida == unidad) {
                return true;
            }
        }
        return false;
    }
    std::vector<const TDefUnidad*> permitidas;
    mutable std::vector<std::pair<const TDefUnidad*, int32_t>> preguntas;
};

TEST_F(TiposTropaTest, LecturaDeGruposYUnidades) {
    EXPECT_TRUE(tipos.cargado);
    // The type of the undefined race is counted too: it is read and kept, even though a search by
    // that race does not find it.
    EXPECT_EQ(tipos.tipos.DarNumElementos(), 2);
    EXPECT_EQ(estandar->grupos.DarNumElementos(), 6);
    CGrupoTipoTropa* infanteria = estandar->BuscarGrupo("INFANTERIA");
    ASSERT_NE(infanteria, nullptr);
    // The first group of a name is the one found; the second is only listed.
    EXPECT_EQ(infanteria, estandar->grupos.DarCabeza()->elemento);
    EXPECT_EQ(infanteria->unidades.DarNumElementos(), 2);
    EXPECT_TRUE(infanteria->base);
    const TUnidadTipoTropa* velite = infanteria->unidades.DarCabeza()->elemento;
    EXPECT_EQ(velite->unidad, BuscarDefUnidad("VELITE"));
    EXPECT_EQ(velite->cantidad, 40);
    EXPECT_FALSE(velite->maquina);
    // 90 x 4, the unit's power times its training increment; the count of 40 plays no part until
    // the group's power is worked out.
    EXPECT_EQ(velite->potencia, 360);
    EXPECT_EQ(velite->flags, 0);
    EXPECT_EQ(velite->grupo, infanteria);
    EXPECT_EQ(infanteria->unidades.DarCola()->elemento->flags, FLAG_NO_ENTRENABLE);
    const TUnidadTipoTropa* catapulta =
        estandar->BuscarGrupo("MAQUINA")->unidades.DarCabeza()->elemento;
    EXPECT_TRUE(catapulta->maquina);
    EXPECT_EQ(catapulta->potencia, 300);
    // Group names are matched with exact case, unlike the unit names in the registry, and a null
    // name finds nothing.
    EXPECT_EQ(estandar->BuscarGrupo("infanteria"), nullptr);
    EXPECT_EQ(estandar->BuscarGrupo(nullptr), nullptr);
}

// PESADA lists two units and keeps one. The unknown name costs only its own entry and a message,
// since the fixture has already checked that the file as a whole loaded.
TEST_F(TiposTropaTest, UnidadDesconocidaSeSaltaConAviso) {
    const CGrupoTipoTropa* pesada = estandar->BuscarGrupo("PESADA");
    ASSERT_NE(pesada, nullptr);
    EXPECT_EQ(pesada->unidades.DarNumElementos(), 1);
    EXPECT_TRUE(HayMensaje("Tipo de unidad NINGUNA desconocido en los tipos de tropa"));
}

TEST_F(TiposTropaTest, BloquesConFlags) {
    CDefBloqueTropas* ejercito = tipos.BuscarBloque("EJERCITO");
    ASSERT_NE(ejercito, nullptr);
    ASSERT_EQ(ejercito->grupos.DarNumElementos(), 3);
    const TEntradaBloqueTropas* centurion = ejercito->grupos.DarCabeza()->siguiente->elemento;
    EXPECT_STREQ(centurion->grupo, "CENTURION");
    // The unknown word OTRA is skipped without losing the UNICO that follows it.
    EXPECT_EQ(centurion->flags, FLAG_BLOQUE_NECESARIO | FLAG_BLOQUE_UNICO);
    EXPECT_EQ(centurion->cantidad, 0);
    EXPECT_EQ(ejercito->grupos.DarCola()->elemento->flags, 0);
    // The entry marked UNICO holds 0 and not the 3 written in the file, so the total is 4 + 0 + 2
    // = 6.
    EXPECT_EQ(ejercito->total, 6);
    EXPECT_EQ(tipos.BuscarBloque("ejercito"), nullptr);
}

TEST_F(TiposTropaTest, BusquedasPorTipoRazaYUnidad) {
    // Race names need their exact case here, whereas the unit registry ignores it.
    EXPECT_EQ(tipos.BuscarTipo("ESTANDAR", "romanos"), nullptr);
    EXPECT_EQ(tipos.BuscarTipo("ESTANDAR", "Nadie"), nullptr);
    CTropa legionarios;
    CTropa catapulta;
    ASSERT_EQ(legionarios.Init(0.0f, "LEGIONARIO", TVector3{}, nullptr, nullptr), 0);
    ASSERT_EQ(catapulta.Init(0.0f, "CATAPULTA", TVector3{}, nullptr, nullptr), 0);
    EXPECT_TRUE(estandar->TropaEnGrupo(&legionarios, "INFANTERIA"));
    EXPECT_FALSE(estandar->TropaEnGrupo(&legionarios, "MAQUINA"));
    EXPECT_FALSE(estandar->TropaEnGrupo(&legionarios, "NO_EXISTE"));
    EXPECT_EQ(estandar->BuscarGrupoDeTropa(&catapulta, false)->nombre, std::string("MAQUINA"));
    // With true, only groups marked *BASE are considered. The catapult's one group, MAQUINA, lacks
    // that mark, so nothing is found.
    EXPECT_EQ(estandar->BuscarGrupoDeTropa(&catapulta, true), nullptr);
    EXPECT_FALSE(estandar->BuscarGrupo("INFANTERIA")->ContieneTropa(&catapulta));
    CTropa sinTipo;
    EXPECT_EQ(estandar->BuscarGrupoDeTropa(&sinTipo, false), nullptr) << "a troop without type";
    CGrupoTipoTropa* maquina = estandar->BuscarGrupo("MAQUINA");
    // The type is looked up by address, so the key has to be the definition's own text, which
    // DarNombreTipoUnidad returns.
    EXPECT_EQ(maquina->BuscarPorTipo(DarNombreTipoUnidad("GUERRERO"))->unidad->tipo,
              std::string("GUERRERO"));
    EXPECT_EQ(maquina->BuscarPorTipo("GUERRERO"), nullptr);  // another pointer to equal text
    EXPECT_EQ(maquina->BuscarPorRaza("Barbaros")->cantidad, 1);
    EXPECT_EQ(maquina->BuscarPorRaza("barbaros"), nullptr);
}

TEST_F(TiposTropaTest, Potencia) {
    // 300 x 100 / 100, and the barbarian's default power 100 times no increment counts 0.
    EXPECT_EQ(estandar->BuscarGrupo("MAQUINA")->DarPotencia(), 300);
    // 360 x 40 / 100 = 144 and 320 x 60 / 100 = 192.
    EXPECT_EQ(estandar->BuscarGrupo("INFANTERIA")->DarPotencia(), 336);
    CGrupoTipoTropa grupo;
    TUnidadTipoTropa a = {nullptr, 50, true, 150, 0, false, &grupo};
    TUnidadTipoTropa b = {nullptr, 1, true, 50, 0, false, &grupo};
    grupo.unidades.Anyadir(&a);
    EXPECT_EQ(grupo.DarPotencia(), 75);
    a.cantidad = 1;
    grupo.unidades.Anyadir(&b);
    // Each entry is divided by 100 and cut to a whole number before adding: 150 x 1 / 100 gives 1
    // and 50 x 1 / 100 gives 0. Adding first would give 200 / 100 = 2.
    EXPECT_EQ(grupo.DarPotencia(), 1);
    grupo.unidades.Vaciar();  // the entries are not the group's
}

TEST_F(TiposTropaTest, EleccionAleatoriaPorCantidades) {
    EXPECT_EQ(estandar->BuscarGrupo("VACIO")->ElegirUnidadAleatoria(), nullptr);
    CGrupoTipoTropa* ceros = estandar->BuscarGrupo("CEROS");
    // With every count at 0 there is nothing to weigh, and the choice falls to the last entry
    // instead of null.
    EXPECT_EQ(ceros->ElegirUnidadAleatoria(), ceros->unidades.DarCola()->elemento);
    CGrupoTipoTropa* infanteria = estandar->BuscarGrupo("INFANTERIA");
    for (uint32_t semilla = 1; semilla < 200; semilla += 7) {
        PonerSemillaAleatorio(semilla);
        // Draws the number the choice is about to draw, then puts the seed back so that both see
        // the same one. The limit is 100 because the group's counts add up to 40 + 60.
        const int32_t r = AleatorioEntero(100);
        PonerSemillaAleatorio(semilla);
        const TUnidadTipoTropa* elegida = infanteria->ElegirUnidadAleatoria();
        // The first entry's share includes its own count: a draw of 40 still gives VELITE, and 41
        // gives LEGIONARIO.
        EXPECT_EQ(elegida->unidad->tipo, std::string(r <= 40 ? "VELITE" : "LEGIONARIO")) << r;
        // One choice must use up exactly one random number, or every later draw from the same seed
        // would shift.
        EXPECT_EQ(DarSemillaAleatorio(), SiguienteSemillaAleatorio(semilla));
    }
}

// Counts come from the file: sums past the 32-bit range wrap as 32-bit arithmetic does instead
// of being undefined (the sanitizers watch this).
TEST_F(TiposTropaTest, CantidadesEnormesNoSonIndefinidas) {
    CTiposTropa enormes;
    ASSERT_EQ(LeerFicheroTiposTropa(
                  &enormes, Escribir("Enormes.dat",
                                     "{\n*DEFTIPOTROPA { *NOMBRE E *RAZA Romanos\n"
                                     "*GRUPO { *NOMBRE G *UNIDAD LEGIONARIO 2000000000\n"
                                     "*UNIDAD VELITE 2000000000 *UNIDAD CATAPULTA 2000000000 } }\n"
                                     "*DEFBLOQUETROPAS { *NOMBRE B *GRUPO G 2000000000\n"
                                     "*GRUPO G 2000000000 }\n}\n")
                                .c_str()),
              0);
    CGrupoTipoTropa* grupo = enormes.BuscarTipo("E", "Romanos")->BuscarGrupo("G");
    ASSERT_NE(grupo, nullptr);
    // The result is not compared; the call is made so that the sanitizers see the arithmetic.
    grupo->DarPotencia();
    for (uint32_t semilla : {1u, 77u, 4242u}) {
        PonerSemillaAleatorio(semilla);
        EXPECT_NE(grupo->ElegirUnidadAleatoria(), nullptr);
    }
    // 4000000000 does not fit in 32 bits and wraps to -294967296. The expected value goes through
    // SumaEnteros because a plain sum of the two literals would itself overflow.
    EXPECT_EQ(enormes.BuscarBloque("B")->total, SumaEnteros(2000000000, 2000000000));
}

TEST_F(TiposTropaTest, EleccionEntrenable) {
    CGrupoTipoTropa* infanteria = estandar->BuscarGrupo("INFANTERIA");
    CivilizacionFalsa civilizacion;
    // The file marks LEGIONARIO as NO_ENTRENABLE, yet it is still chosen: in this choice the
    // civilization's answer decides. VELITE is refused, so whatever the seed, the result is the
    // same.
    civilizacion.permitidas = {BuscarDefUnidad("LEGIONARIO")};
    for (uint32_t semilla : {1u, 50u, 999u}) {
        PonerSemillaAleatorio(semilla);
        EXPECT_EQ(infanteria->ElegirUnidadEntrenable(&civilizacion)->unidad,
                  BuscarDefUnidad("LEGIONARIO"));
    }
    // Guards the two index accesses below. The entries were asked about in list order, VELITE with
    // 4 and then LEGIONARIO with 2.
    ASSERT_GE(civilizacion.preguntas.size(), 2u);
    EXPECT_EQ(civilizacion.preguntas[0].second, 4);  // asked with the training increment
    EXPECT_EQ(civilizacion.preguntas[1].second, 2);
    EXPECT_TRUE(infanteria->HayUnidadEntrenable(&civilizacion));
    civilizacion.permitidas.clear();
    EXPECT_FALSE(infanteria->HayUnidadEntrenable(&civilizacion));
    // With nothing trainable the last entry walked is given.
    EXPECT_EQ(infanteria->ElegirUnidadEntrenable(&civilizacion),
              infanteria->unidades.DarCola()->elemento);
}

// A file that cannot be opened gives 1 and leaves the object as it was created: not loaded and
// with no types.
TEST_F(TiposTropaTest, FicheroQueFaltaNoCarga) {
    CTiposTropa otros;
    EXPECT_EQ(LeerFicheroTiposTropa(&otros, (carpeta / "NoEsta.dat").c_str()), 1);
    EXPECT_FALSE(otros.cargado);
    EXPECT_EQ(otros.tipos.DarNumElementos(), 0);
}

}  // namespace

// A file written with LF line ends and a comment on its first line reads whole; a file that
// defines nothing (empty, comments only, or another kind of file) is no troop type file.
TEST_F(TiposTropaTest, ElFicheroDaTodoLoQueDefineOFalla) {
    // One row for each file: its text, the result the reader must return and how many types must
    // remain afterwards.
    struct TCaso {
        const char* texto;
        int resultado;
        int tipos;
    };
    const TCaso casos[] = {
        {"{ // tipos\n*DEFTIPOTROPA { *NOMBRE LIGERA *RAZA Romanos }\n"
         "*DEFTIPOTROPA { *NOMBRE PESADA *RAZA Romanos }\n}\n",
         0, 2},
        {"", 1, 0},
        {"{\n// *DEFTIPOTROPA { *NOMBRE LIGERA }\n}\n", 1, 0},
        {"{\n*UNIDAD { *TIPO VELITE }\n}\n", 1, 0},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        // A new object on each pass, so that types read from one case cannot be counted in the
        // next.
        CTiposTropa otros;
        EXPECT_EQ(LeerFicheroTiposTropa(&otros, Escribir("Otros.dat", caso.texto).c_str()),
                  caso.resultado);
        // The loaded mark has to agree with the result, so code that looks only at cargado does
        // not take a refused file for an empty set of types.
        EXPECT_EQ(otros.cargado, caso.resultado == 0);
        EXPECT_EQ(otros.tipos.DarNumElementos(), caso.tipos);
    }
}
