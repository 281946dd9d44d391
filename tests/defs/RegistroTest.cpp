/*
 * Loads small definition files into the global registry and checks what the lookups give back:
 * which of several equal names wins, where letter case matters, and what a release or a restart
 * leaves behind. Most tests build their records as text, load them through the fixture, and then
 * compare the pointers found with the entries of the registry's own lists, so load order is part
 * of what they check. The last two tests need no file, as they cover the fixed table of internal
 * names, whose pointers serve as keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "AyudaDefiniciones.h"
#include "defs/DefArma.h"
#include "defs/DefEstructura.h"
#include "defs/DefHabilidad.h"
#include "defs/DefProyectil.h"
#include "defs/DefUnidad.h"
#include "defs/FicheroDefiniciones.h"
#include "defs/GrupoArmas.h"
#include "tests/defs/DefinicionesPrueba.h"
#include "world/NombresInternos.h"

namespace {

// Builds records as text, so a test states just the fields it cares about. Records are joined in
// the order they should be read, which decides the winner wherever the first match counts.
class RegistroTest : public DefinicionesTest {
protected:
    // Adds the outer braces the reader expects around the records. The assertion ends just this
    // helper when the load fails, so the test body still goes on and its own checks fail after it.
    void Cargar(const std::string& registros) {
        ASSERT_EQ(CargarFicheroDefiniciones(
                      Escribir("Definiciones.dat", "{\n" + registros + "}\n").c_str()),
                  0);
    }

    // Whatever is passed in resto lands before the closing brace, so extra fields such as *FLAG or
    // *RAZA belong to this weapon.
    static std::string Arma(const char* unidad, const char* estado, const char* resto = "") {
        return std::string("*ARMA { *UNIDAD ") + unidad + " *ESTADO " + estado + " *RITMO 1 " +
               resto + " }\n";
    }
    // The base is fixed to ARQUERO, since these tests look at names, races and power and not at
    // behaviour.
    static std::string Unidad(const char* tipo, const char* resto = "") {
        return std::string("*UNIDAD { *TIPO ") + tipo + " *BASE ARQUERO " + resto + " }\n";
    }
};

// A release must be repeatable: the second call finds nothing loaded and leaves the registry in
// the same unloaded state.
TEST_F(RegistroTest, LiberarDosVecesLiberaUnaVez) {
    Cargar(Unidad("U") + Arma("U", "NORMAL"));
    EXPECT_TRUE(DefinicionesCargadas());
    LiberarDefiniciones();
    EXPECT_FALSE(DefinicionesCargadas());
    EXPECT_EQ(DarListaDefUnidades()->DarNumElementos(), 0);
    EXPECT_EQ(DarListaGruposArmas()->DarNumElementos(), 0);
    LiberarDefiniciones();
    EXPECT_FALSE(DefinicionesCargadas());
}

// Unlike a release, a restart leaves the registry marked as loaded, but with none of the earlier
// definitions in it.
TEST_F(RegistroTest, ReiniciarVaciaLoCargado) {
    Cargar(Unidad("U") + "*PROYECTIL { *NOMBRE P }\n");
    EXPECT_EQ(ReiniciarDefiniciones(), 0);
    EXPECT_TRUE(DefinicionesCargadas());
    EXPECT_EQ(BuscarDefUnidad("U"), nullptr);
    EXPECT_EQ(BuscarDefProyectil("P"), nullptr);
}

TEST_F(RegistroTest, BusquedasDeUnidades) {
    Cargar(Unidad("Legionario", "*IDENTIFICADOR INF_PESADA *RAZA Romanos") +
           Unidad("Hachero", "*IDENTIFICADOR INF_PESADA *RAZA Barbaros") +
           Unidad("LEGIONARIO", "*IDENTIFICADOR SEGUNDO"));
    // The head of the list is the first record read, Legionario. The third record spells the same
    // name in capitals, yet both searches below ignore case and stop at the first.
    const TDefUnidad* primera = DarListaDefUnidades()->DarCabeza()->elemento;
    EXPECT_EQ(BuscarDefUnidad("LEGIONARIO"), primera);
    EXPECT_EQ(BuscarDefUnidad("legionario"), primera);
    EXPECT_EQ(BuscarDefUnidad("Velite"), nullptr);
    // With no race the first unit with the identifier wins; with one, both texts are compared
    // without regard to case, and a race that has no such unit gives null instead of falling back
    // to another's.
    EXPECT_EQ(BuscarDefUnidadPorIdentificador("inf_pesada", nullptr), primera);
    EXPECT_STREQ(BuscarDefUnidadPorIdentificador("INF_PESADA", "barbaros")->tipo, "Hachero");
    EXPECT_EQ(BuscarDefUnidadPorIdentificador("INF_PESADA", "Egipcios"), nullptr);
    // The exact-case lookup hands back the definition's own text.
    EXPECT_EQ(DarNombreTipoUnidad("LEGIONARIO"), DarListaDefUnidades()->DarCola()->elemento->tipo);
    EXPECT_EQ(DarNombreTipoUnidad("legionario"), nullptr);
    // The unit looks within its own race: SEGUNDO exists, but on a unit that names no race, so a
    // Roman does not find it.
    EXPECT_TRUE(primera->ExisteUnidadEnRaza("INF_PESADA"));
    EXPECT_FALSE(primera->ExisteUnidadEnRaza("SEGUNDO"));
    EXPECT_EQ(DarListaDefUnidades()->DarRecorridos(), 0);
}

// The weapon of "u" joins the group that "U" opened, so the four records make two groups: three
// weapons for U in reading order and one for V. The group keeps the spelling of the first record.
TEST_F(RegistroTest, ArmasPorTipoDeUnidad) {
    Cargar(Arma("U", "NORMAL") + Arma("V", "DISPARO") + Arma("u", "DISPARO", "*FLAG FLAG_FUEGO") +
           Arma("U", "FUEGO", "*FLAG FLAG_FUEGO *FLAG FLAG_METRALLA"));
    ASSERT_EQ(DarListaGruposArmas()->DarNumElementos(), 2);
    CGrupoArmas* grupo = BuscarGrupoArmas("u");
    ASSERT_NE(grupo, nullptr);
    EXPECT_EQ(grupo->armas.DarNumElementos(), 3);
    EXPECT_STREQ(grupo->tipoUnidad, "U");
    EXPECT_EQ(BuscarDefArma("U", "disparo"), grupo->armas[1]);
    EXPECT_EQ(BuscarDefArma("U", "CARGA"), nullptr);
    EXPECT_EQ(BuscarDefArma("W", "NORMAL"), nullptr);
    // Flags must match exactly, not merely be contained: FUEGO alone gives the second weapon, both
    // flags give the third, and METRALLA alone gives nothing although the third weapon carries it.
    EXPECT_EQ(BuscarDefArmaPorFlags("U", FLAG_ARMA_FUEGO), grupo->armas[1]);
    EXPECT_EQ(BuscarDefArmaPorFlags("U", FLAG_ARMA_FUEGO | FLAG_ARMA_METRALLA), grupo->armas[2]);
    EXPECT_EQ(BuscarDefArmaPorFlags("U", FLAG_ARMA_METRALLA), nullptr);
    CLista<TDefArma*> lista;
    // A null entry is put in beforehand to show that listing empties the list first; had it
    // stayed, the count would be 4 and the head would be null.
    lista.Anyadir(nullptr);
    ListarDefArmas("U", &lista);
    ASSERT_EQ(lista.DarNumElementos(), 3);
    EXPECT_EQ(lista.DarCabeza()->elemento, grupo->armas[0]);
    EXPECT_EQ(lista.DarCola()->elemento, grupo->armas[2]);
    EXPECT_EQ(DarListaGruposArmas()->DarRecorridos(), 0);
}

// Reading makes one group per unit type; a second group of the same type (put in the registry
// by hand here) is listed but never searched by state.
TEST_F(RegistroTest, BuscarDefArmaSoloMiraElPrimerGrupo) {
    Cargar(Arma("U", "NORMAL") + Arma("V", "DISPARO"));
    EXPECT_EQ(BuscarDefArma("U", "DISPARO"), nullptr);
    EXPECT_NE(BuscarDefArma("V", "DISPARO"), nullptr);
    TDefArma* disparo = nullptr;
    // The wrapper stops the test if the helper fails, since disparo would then not point at the
    // weapon compared at the end.
    ASSERT_NO_FATAL_FAILURE(prueba::AnyadirGrupoArmas("u", "U", "DISPARO", &disparo));
    EXPECT_EQ(BuscarGrupoArmas("U"), DarListaGruposArmas()->DarCabeza()->elemento);
    EXPECT_EQ(BuscarDefArma("U", "DISPARO"), nullptr);
    EXPECT_NE(BuscarDefArma("U", "NORMAL"), nullptr);
    CLista<TDefArma*> lista;
    ListarDefArmas("U", &lista);
    // One weapon from each of the two groups, in registry order, so the one added by hand comes
    // last.
    ASSERT_EQ(lista.DarNumElementos(), 2);
    EXPECT_EQ(lista.DarCola()->elemento, disparo);
}

TEST_F(RegistroTest, ArmaDeRazaTomaLaUltimaDelPrimerGrupoQueLaTenga) {
    // U's group has no Roman weapon and is passed over. V's group has two matches, and the later
    // one, with 2 uses, is kept. W's group also matches but is not reached, so 3 never appears.
    Cargar(Arma("U", "NORMAL", "*RAZA Otros") + Arma("V", "DISPARO", "*RAZA Romanos *USOS 1") +
           Arma("V", "DISPARO", "*RAZA Romanos *USOS 2") +
           Arma("W", "DISPARO", "*RAZA Romanos *USOS 3"));
    const TDefArma* arma = BuscarDefArmaDeRaza("romanos", "Disparo");
    ASSERT_NE(arma, nullptr);
    EXPECT_EQ(arma->usos, 2);
    EXPECT_EQ(BuscarDefArmaDeRaza("Egipcios", "DISPARO"), nullptr);
}

TEST_F(RegistroTest, RangoDePotencia) {
    // With no units the range stays at its starting values, a maximum of -1 below a minimum of
    // 0x7fffffff; callers can meet this inverted range.
    CalcularRangoPotenciaUnidades();
    EXPECT_EQ(DarPotenciaMaximaUnidades(), -1);
    EXPECT_EQ(DarPotenciaMinimaUnidades(), 0x7fffffff);
    // C gives no power and moves neither end, so the range comes from A and B: 50 to 300.
    Cargar(Unidad("A", "*POTENCIA_TROPA 50") + Unidad("B", "*POTENCIA_TROPA 300") + Unidad("C"));
    CalcularRangoPotenciaUnidades();
    EXPECT_EQ(DarPotenciaMaximaUnidades(), 300);
    EXPECT_EQ(DarPotenciaMinimaUnidades(), 50);
    // A restart puts both ends back without another call to calculate them.
    ReiniciarDefiniciones();
    EXPECT_EQ(DarPotenciaMaximaUnidades(), -1);
    EXPECT_EQ(DarPotenciaMinimaUnidades(), 0x7fffffff);
}

TEST_F(RegistroTest, ProyectilesPorNombre) {
    // Two names that differ only in case: the lookup gives the first one read, told apart by its
    // initial life of 1.
    Cargar("*PROYECTIL { *NOMBRE Flecha *VIDA_INICIAL 1 }\n"
           "*PROYECTIL { *NOMBRE FLECHA *VIDA_INICIAL 2 }\n");
    ASSERT_NE(BuscarDefProyectil("flecha"), nullptr);
    EXPECT_EQ(BuscarDefProyectil("flecha")->vidaInicial, 1);
    EXPECT_EQ(BuscarDefProyectil("Piedra"), nullptr);
}

TEST_F(RegistroTest, HabilidadesPorNombreInterno) {
    auto* primera = CrearDefinicion<TDefHabilidad>();
    auto* segunda = CrearDefinicion<TDefHabilidad>();
    // Left without a name on purpose: it is registered and counted, yet the search for a null name
    // further down must not return it.
    auto* sinNombre = CrearDefinicion<TDefHabilidad>();
    primera->nombre = segunda->nombre = InternarNombre("FRENESI");
    ASSERT_EQ(RegistrarDefHabilidad(primera), 0);
    ASSERT_EQ(RegistrarDefHabilidad(segunda), 0);
    ASSERT_EQ(RegistrarDefHabilidad(sinNombre), 0);
    EXPECT_EQ(DarListaDefHabilidades()->DarNumElementos(), 3);
    EXPECT_EQ(BuscarDefHabilidad(InternarNombre("frenesi")), primera);
    EXPECT_EQ(BuscarDefHabilidad(InternarNombre("VENENO")), nullptr);
    EXPECT_EQ(BuscarDefHabilidad(nullptr), nullptr);
    // Only the table's own pointer is a key, never an equal text elsewhere.
    const std::string copia = "FRENESI";
    EXPECT_EQ(BuscarDefHabilidad(copia.c_str()), nullptr);
    // This lookup takes ordinary text and hands back the table's pointer, ready to be used as a
    // key, but it wants the exact case.
    EXPECT_EQ(DarNombreHabilidad("FRENESI"), InternarNombre("FRENESI"));
    EXPECT_EQ(DarNombreHabilidad("frenesi"), nullptr);
}

TEST_F(RegistroTest, EstructurasDeRaza) {
    // Both CUARTEL structures share a type written in different case, and only the second is built
    // by Barbaros. U belongs to that race, while V names a race with no definition.
    Cargar("*ESTRUCTURA { *NOMBRE CUARTEL_ROMANO *TIPO BARRACON }\n"
           "*ESTRUCTURA { *NOMBRE CUARTEL_GALO *TIPO barracon }\n"
           "*ESTRUCTURA { *NOMBRE RARA *TIPO NO_ES_UN_TIPO }\n"
           "*RAZA { *NOMBRE_RAZA Barbaros *CONSTRUYE cuartel_galo }\n" +
           Unidad("U", "*RAZA Barbaros") + Unidad("V", "*RAZA Nadie"));
    TDefEstructura* romano = BuscarDefEstructura("cuartel_romano");
    TDefEstructura* galo = BuscarDefEstructura("CUARTEL_GALO");
    ASSERT_NE(romano, nullptr);
    ASSERT_NE(galo, nullptr);
    EXPECT_NE(BuscarDefRaza("barbaros"), nullptr);
    EXPECT_EQ(BuscarDefRaza("Romanos"), nullptr);
    // The race's *CONSTRUYE list decides here: the Roman structure comes first in the registry but
    // is not on it.
    EXPECT_EQ(BuscarDefEstructuraDeRaza("Barracon", "Barbaros"), galo);
    // A race that nobody defines, like no race at all, takes any race's structure.
    EXPECT_EQ(BuscarDefEstructuraDeRaza("BARRACON", "Nadie"), romano);
    EXPECT_EQ(BuscarDefEstructuraDeRaza("BARRACON", nullptr), romano);
    // RARA carries this very text as its type, but an unknown type name matches no structure, not
    // even that one.
    EXPECT_EQ(BuscarDefEstructuraDeRaza("NO_ES_UN_TIPO", nullptr), nullptr);
    EXPECT_TRUE(BuscarDefUnidad("U")->ExisteEstructuraEnRaza("BARRACON"));
    EXPECT_FALSE(BuscarDefUnidad("U")->ExisteEstructuraEnRaza("PUENTE"));
    EXPECT_TRUE(BuscarDefUnidad("V")->ExisteEstructuraEnRaza("BARRACON"));
    EXPECT_EQ(DarListaDefEstructuras()->DarRecorridos(), 0);
}

TEST_F(RegistroTest, PueblosTerrenosYVisualesPorNombre) {
    // *PUEBLO and *BARRACON records are both found by the same lookup, so Cuartel answers as a
    // town would.
    Cargar("*PUEBLO { *TIPO Aldea }\n*BARRACON { *TIPO Cuartel }\n"
           "*TIPO_TERRENO { *TIPO Hierba }\n*VISUAL { *NOMBRE Casa }\n");
    EXPECT_NE(BuscarDefPueblo("ALDEA"), nullptr);
    EXPECT_NE(BuscarDefPueblo("cuartel"), nullptr);
    EXPECT_EQ(BuscarDefPueblo("Ciudad"), nullptr);
    EXPECT_NE(BuscarDefTipoTerreno("HIERBA"), nullptr);
    EXPECT_NE(BuscarDefVisual("casa"), nullptr);
    EXPECT_EQ(BuscarDefVisual("Torre"), nullptr);
    LiberarDefiniciones();
    EXPECT_EQ(DarListaDefPueblos()->DarNumElementos(), 0);
    EXPECT_EQ(DarListaDefVisuales()->DarNumElementos(), 0);
}

// The table is searched in two ways: by text, ignoring case, and by address, to get an index.
// Indexes are checked as numbers, so moving an entry breaks this test.
TEST(NombresInternos, TablaFija) {
    const char* escala = InternarNombre("escala");
    ASSERT_NE(escala, nullptr);
    EXPECT_STREQ(escala, "ESCALA");
    EXPECT_EQ(DarIndiceNombreInterno(escala), 9);
    // The second ESCALA is a string of its own that lookups never return.
    const char* segunda = DarNombreInterno(44);
    EXPECT_STREQ(segunda, "ESCALA");
    EXPECT_NE(segunda, escala);
    EXPECT_EQ(DarIndiceNombreInterno(segunda), 44);
    EXPECT_EQ(InternarNombre("NO_ES_UN_NOMBRE"), nullptr);
    EXPECT_EQ(InternarNombre(nullptr), nullptr);
    EXPECT_EQ(InternarNombre("infanteria_ligera"), DarNombreInterno(0));
    EXPECT_STREQ(DarNombreInterno(kNumNombresInternos - 1), "HUMO_IMPACTO");
    EXPECT_STREQ(DarNombreInterno(69), "MEJORIA_CENTURION_NIVEL_0");
    EXPECT_EQ(DarNombreInterno(kNumNombresInternos), nullptr);
    EXPECT_EQ(DarNombreInterno(-1), nullptr);
    // The literal has the right text but is not the table's own string, so it has no index.
    EXPECT_EQ(DarIndiceNombreInterno("ESCALA"), -1);
    // A pointer inside an entry is no entry, and only whole names match.
    EXPECT_EQ(DarIndiceNombreInterno(DarNombreInterno(0) + 1), -1);
    EXPECT_EQ(InternarNombre(DarNombreInterno(0) + 1), nullptr);
    EXPECT_EQ(InternarNombre("ESCAL"), nullptr);
    EXPECT_EQ(InternarNombre("ESCALAS"), nullptr);
    EXPECT_EQ(InternarNombre(""), nullptr);
    EXPECT_EQ(InternarNombre("MEJORIA_GENERAL_EGIPCIO_NIVEL_0_Y_MUCHO_MAS"), nullptr);
    EXPECT_EQ(InternarNombre("Mejoria_General_Egipcio_Nivel_4"), DarNombreInterno(83));
    for (int i = 0; i < kNumNombresInternos; i++) {
        const char* nombre = DarNombreInterno(i);
        // Each name must lead back to its own index. Only entry 44 differs, as its text ESCALA is
        // found first at 9; a further repeated name would fail here.
        EXPECT_EQ(DarIndiceNombreInterno(InternarNombre(nombre)), i == 44 ? 9 : i) << nombre;
    }
}

// Code names a fixed name while compiling; it must get the very pointer that lookups at load time
// give the definitions, the first of two equal names included.
TEST(NombresInternos, NombradosAlCompilarSonLosDeLaBusqueda) {
    // Being constexpr, the array forces these names to be resolved by the compiler and not at run
    // time.
    constexpr const char* kNombrados[] = {NombreInterno("INFANTERIA_LIGERA"),
                                          NombreInterno("ESCALA"),
                                          NombreInterno("ATAQUE_SORPRESA"),
                                          NombreInterno("HUMO_IMPACTO")};
    for (const char* nombrado : kNombrados) {
        // Comparing two char pointers with EXPECT_EQ checks the address and not the text, which is
        // the point here.
        EXPECT_EQ(InternarNombre(nombrado), nombrado) << nombrado;
    }
    EXPECT_EQ(NombreInterno("ESCALA"), InternarNombre("escala"));
    EXPECT_EQ(DarIndiceNombreInterno(NombreInterno("ESCALA")), 9);
}

}  // namespace
