// The order-restriction built-ins: restricting and lifting orders for a type or for all, for one
// civilization or every one, and names that are not found changing nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "orders/CodificadorOrdenes.h"
#include "script/FuncionesRestricciones.h"
#include "tests/script/FuncionesMundoPrueba.h"
#include "troops/RestriccionesCivilizacion.h"
#include "world/NombresInternos.h"

namespace {

// One call of a restriction built-in: "+" restricts, "-" lifts; the filter is a unit type.
struct TLlamadaRestriccion {
    // Hacer tests just for '+', so another character would lift.
    char accion;
    const char* orden;
    // An empty string stands for no type filter, and an empty civilization name for every
    // civilization. Both are passed as real arguments, which differs from leaving them out.
    const char* tipo;
    const char* civilizacion;
};

// A world with the unit types "LANCERO" and "ARQUERO", the structure "TORRE" and one ability.
class FuncionesRestriccionesTest : public FuncionesMundoPrueba {
public:
    // The definitions are reset before the world is built, and the test's own are added after
    // that, so the reset cannot wipe them.
    void SetUp() override {
        ASSERT_EQ(ReiniciarDefiniciones(), 0);
        FuncionesMundoPrueba::SetUp();
        lancero = Unidad("LANCERO");
        arquero = Unidad("ARQUERO");
        torre = CrearDefinicion<TDefEstructura>();
        std::strcpy(torre->nombre, "TORRE");
        DarListaDefEstructuras()->Anyadir(torre);
        habilidad = CrearDefinicion<TDefHabilidad>();
        // The name comes from the internal name table, and the tests ask the same table for it, so
        // no literal has to be kept in step.
        habilidad->nombre = DarNombreInterno(0);
        ASSERT_EQ(RegistrarDefHabilidad(habilidad), 0);
    }
    // Undoes SetUp in reverse: the world goes first, while the definitions its restrictions were
    // given still exist.
    void TearDown() override {
        FuncionesMundoPrueba::TearDown();
        LiberarDefiniciones();
    }
    static TDefUnidad* Unidad(const char* tipo) {
        auto* unidad = CrearDefinicion<TDefUnidad>();
        std::strcpy(unidad->tipo, tipo);
        DarListaDefUnidades()->Anyadir(unidad);
        return unidad;
    }
    // Picks one of two functions with the same signature, then passes order, type and civilization
    // in the order the built-ins read them.
    void Hacer(const TLlamadaRestriccion& llamada) {
        Llamar(llamada.accion == '+' ? restricciones_script::IntroducirRestriccionUnidad
                                     : restricciones_script::QuitarRestriccionUnidad,
               {Texto(llamada.orden), Texto(llamada.tipo), Texto(llamada.civilizacion)});
    }
    // "R" restricted or "-" allowed, per civilization (Romanos, Galos) and unit type (none,
    // LANCERO, ARQUERO) for the order.
    std::string Estado(int32_t orden) const {
        // Builds three marks and a space per civilization, with the Romans first. "RR- --- " means
        // that the Romans are restricted in general and for LANCERO, while the Galos are free.
        std::string estado;
        for (const CCivilizacion* civilizacion : {romanos, galos}) {
            // The cast gives the list a single element type; a bare nullptr beside the two
            // pointers would not compile.
            for (const TDefUnidad* tipo : {static_cast<TDefUnidad*>(nullptr), lancero, arquero}) {
                estado +=
                    civilizacion->DarRestricciones()->EstaRestringido(orden, tipo, nullptr, nullptr)
                        ? 'R'
                        : '-';
            }
            estado += ' ';
        }
        return estado;
    }

    TDefUnidad* lancero = nullptr;
    TDefUnidad* arquero = nullptr;
    TDefEstructura* torre = nullptr;
    TDefHabilidad* habilidad = nullptr;
};

TEST_F(FuncionesRestriccionesTest, TheRestrictionsTableOfCases) {
    struct TCaso {
        const char* caso;
        std::vector<TLlamadaRestriccion> llamadas;
        std::string estado;  // of "ORDEN_REPARAR"
    };
    // A general question can be answered by a record for one type: restricting ARQUERO alone gives
    // "R-R", with the first mark set too. Lifting without a type also removes the earlier ARQUERO
    // restriction. After a restriction and its lift, restricting the same type again has no
    // effect, so the order of calls matters.
    const TCaso casos[] = {
        {"repairing forbidden everywhere", {{'+', "ORDEN_REPARAR", "", ""}}, "RRR RRR "},
        {"a later lift for one type allows only that type",
         {{'+', "ORDEN_REPARAR", "", ""}, {'-', "ORDEN_REPARAR", "LANCERO", ""}},
         // A general question meets the lancer's allowing record first.
         "--R --R "},
        {"a lift without a type allows every type",
         {{'+', "ORDEN_REPARAR", "", ""},
          {'+', "ORDEN_REPARAR", "ARQUERO", ""},
          {'-', "ORDEN_REPARAR", "", ""}},
         "--- --- "},
        {"restrict, lift and restrict again leaves it allowed",
         {{'+', "ORDEN_REPARAR", "LANCERO", "Galos"},
          {'-', "ORDEN_REPARAR", "LANCERO", "Galos"},
          {'+', "ORDEN_REPARAR", "LANCERO", "Galos"}},
         "--- --- "},
        {"one civilization only", {{'+', "ORDEN_REPARAR", "ARQUERO", "Galos"}}, "--- R-R "},
        {"order names in lower case", {{'+', "orden_reparar", "lancero", "Romanos"}}, "RR- --- "},
        {"an unknown order changes nothing", {{'+', "ORDEN_ARREGLAR", "", ""}}, "--- --- "},
        {"an unknown type changes nothing", {{'+', "ORDEN_REPARAR", "HONDERO", ""}}, "--- --- "},
        {"an unknown civilization changes nothing",
         {{'+', "ORDEN_REPARAR", "", "Hunos"}},
         "--- --- "},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        for (CCivilizacion* civilizacion : {romanos, galos}) {
            // The order of earlier calls affects the result, so each case starts from restrictions
            // that are ended and set up again for the same civilization.
            civilizacion->DarRestricciones()->End();
            civilizacion->DarRestricciones()->Init(civilizacion);
        }
        for (const TLlamadaRestriccion& llamada : caso.llamadas) {
            Hacer(llamada);
        }
        EXPECT_EQ(Estado(ORDEN_REPARAR), caso.estado);
        // Unknown orders, types and civilizations are passed over silently, so a misspelt name in
        // a script shows up just as a missing restriction.
        EXPECT_TRUE(Diagnosticos().empty());
    }
}

// Checks the structure and ability variants, each with its own argument slot in EstaRestringido,
// and then lifts them for one civilization at a time.
TEST_F(FuncionesRestriccionesTest, StructureAndAbilityFiltersAndMissingArguments) {
    // "torre" in lower case must find the structure named "TORRE"; the lift further down uses the
    // upper-case spelling for the same record.
    Llamar(restricciones_script::IntroducirRestriccionEstructura,
           {Texto("ORDEN_ENTRENAR_TROPAS"), Texto("torre"), Texto("Romanos")});
    Llamar(restricciones_script::IntroducirRestriccionHabilidad,
           {Texto("ORDEN_EJECUTAR_HABILIDAD"), Texto(DarNombreInterno(0)), Texto("")});
    // A missing civilization argument is not an empty one.
    Llamar(restricciones_script::IntroducirRestriccionUnidad,
           {Texto("ORDEN_MOVER_TROPAS"), Texto("")});
    // A pointer to the live restrictions and not a copy, so the checks after the lifts see their
    // effect.
    const CRestriccionesCivilizacion* deRomanos = romanos->DarRestricciones();
    EXPECT_TRUE(deRomanos->EstaRestringido(ORDEN_ENTRENAR_TROPAS, nullptr, torre, nullptr));
    EXPECT_FALSE(
        galos->DarRestricciones()->EstaRestringido(ORDEN_ENTRENAR_TROPAS, nullptr, torre, nullptr));
    EXPECT_TRUE(deRomanos->EstaRestringido(ORDEN_EJECUTAR_HABILIDAD, nullptr, nullptr, habilidad));
    EXPECT_TRUE(galos->DarRestricciones()->EstaRestringido(ORDEN_EJECUTAR_HABILIDAD, nullptr,
                                                           nullptr, habilidad));
    // With the third argument left out, the call restricts nobody, whereas an empty string there
    // would have reached both civilizations.
    EXPECT_FALSE(deRomanos->EstaRestringido(ORDEN_MOVER_TROPAS, nullptr, nullptr, nullptr));

    Llamar(restricciones_script::QuitarRestriccionEstructura,
           {Texto("ORDEN_ENTRENAR_TROPAS"), Texto("TORRE"), Texto("Romanos")});
    // The restriction was placed with one call for every civilization but is lifted for the Galos
    // alone. The Romans stay restricted, so each civilization holds its own record.
    Llamar(restricciones_script::QuitarRestriccionHabilidad,
           {Texto("ORDEN_EJECUTAR_HABILIDAD"), Texto(DarNombreInterno(0)), Texto("Galos")});
    EXPECT_FALSE(deRomanos->EstaRestringido(ORDEN_ENTRENAR_TROPAS, nullptr, torre, nullptr));
    EXPECT_TRUE(deRomanos->EstaRestringido(ORDEN_EJECUTAR_HABILIDAD, nullptr, nullptr, habilidad));
    EXPECT_FALSE(galos->DarRestricciones()->EstaRestringido(ORDEN_EJECUTAR_HABILIDAD, nullptr,
                                                            nullptr, habilidad));
    // The call with the missing argument is silent as well.
    EXPECT_TRUE(Diagnosticos().empty());
}

}  // namespace
