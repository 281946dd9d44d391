// The built-ins for computer players' troop requests and village training, over the sample
// mission in play and through the registration table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/strategies/PeticionTropa.h"
#include "defs/Definiciones.h"
#include "defs/DefUnidad.h"
#include "defs/TiposTropa.h"
#include "script/ArgumentosScript.h"
#include "structures/EstructuraEntrenamiento.h"
#include "tests/CarpetasPrueba.h"
#include "tests/script/FuncionesIAPrueba.h"
#include "tests/world/TablaLlenaPrueba.h"
#include "troops/Tropa.h"

namespace {

using Lineas = std::vector<std::string>;

class PeticionesIATest : public FuncionesIAPrueba {
protected:
    PeticionesIATest() : FuncionesIAPrueba("peticionesia") {}

    // Script numbers are floats, so the request number comes back as one and callers cast it
    // before a lookup. A first argument that is not a strategy gives -1.
    float Crear(std::vector<CValorScript> argumentos) {
        return LlamarFloat("CrearPeticionTropa", std::move(argumentos));
    }
    // Looks in the given strategy's own troop manager. Numbers restart for each strategy, so a
    // number means nothing without its strategy.
    TPeticionTropa* Peticion(CHandle* estrategia, int32_t numero) {
        return Estrategia(estrategia)->DarGestorTropas()->BuscarPeticionTropa(numero);
    }
    // The settings live in the strategy's memory under the village's entity handle, so two
    // strategies can hold different settings for one village.
    const TAjustesEntrenamiento* Registro(CHandle* estrategia, const char* pueblo) {
        return Estrategia(estrategia)->DarMemoria()->DarAjustesEntrenamiento(
            Ente(pueblo)->DarHandle());
    }
};

// Two strategies are used to show separate counting: the first hands out 0 and 1, and the second
// starts again at 0.
TEST_F(PeticionesIATest, RequestsAreNumberedPerStrategyAndKeepTheirObjectiveVillageAndName) {
    CHandle* una = NuevaEstrategia();
    CHandle* otra = NuevaEstrategia("Romanos");
    CHandle* objetivo = LlamarHandle("CrearObjetivo", {Handle(una), Texto("GestionLibres")});
    EXPECT_EQ(Crear({Handle(una), Handle(objetivo), Texto("Aldea"), Texto("Primera")}), 0.0f);
    EXPECT_EQ(Crear({Handle(una)}), 1.0f);
    // The objective is null and no village has this name, yet the request is still created. Both
    // fields become -1, and the unknown village is not reported, as the diagnostics at the end
    // show.
    EXPECT_EQ(Crear({Handle(otra), Handle(nullptr), Texto("NoHay")}), 0.0f);

    const TPeticionTropa* primera = Peticion(una, 0);
    EXPECT_EQ(primera->idObjetivo, Objetivo(objetivo)->DarId());
    EXPECT_EQ(primera->idEstructura, Ente("Aldea")->DarHandle());
    EXPECT_TRUE(primera->TieneGrupo());
    EXPECT_STREQ(primera->nombreGrupo, "Primera");
    const TPeticionTropa* sinNada = Peticion(otra, 0);
    EXPECT_EQ(sinNada->idObjetivo, -1);
    EXPECT_EQ(sinNada->idEstructura, -1);
    EXPECT_FALSE(sinNada->TieneGrupo());

    // A civilization's handle is a valid handle of the wrong kind. The call answers -1, and this
    // is the one diagnostic of the whole test.
    EXPECT_EQ(Crear({Handle(HandleCiv("Barbaros"))}), -1.0f);
    EXPECT_EQ(Diagnosticos(), (Lineas{kErrorNoEsEstrategia}));
}

TEST_F(PeticionesIATest, UnitsFillARequestUntilTheirPowerReachesTheCount) {
    const TDefUnidad* legionario = BuscarDefUnidad("LEGIONARIO");
    ASSERT_NE(legionario, nullptr);
    const int64_t potencia = DarPotenciaUnidad(legionario);
    // Fixes the legionary's power at 640, so a change in the definitions fails here and not as a
    // puzzling entry count below.
    ASSERT_EQ(potencia, 4 * 160);
    struct Caso {
        const char* tipo;
        float cantidad;
        size_t entradas;
    };
    // Entries are added while their summed power is below the count. With 640 each, 640 needs one
    // entry, 1280 needs two, and 1281 needs a third because 1280 is still short. A count of 0 is
    // met at once and adds nothing. The lower-case row shows that the type's case does not matter.
    const Caso casos[] = {
        {"LEGIONARIO", 0.0f, 0},
        {"LEGIONARIO", 1.0f, 1},
        {"legionario", float(potencia), 1},
        {"LEGIONARIO", float(2 * potencia), 2},
        {"LEGIONARIO", float(2 * potencia + 1), 3},
        // No training increment: a power of 0 adds one entry and ends instead of hanging.
        {"CENTURION_ROMANO", 5000.0f, 1},
    };
    CHandle* estrategia = NuevaEstrategia();
    for (const Caso& caso : casos) {
        // A new request for each case keeps the entries of earlier cases out of the size being
        // checked.
        const int32_t numero = int32_t(Crear({Handle(estrategia)}));
        const CValorScript valor =
            Llamar("IntroducirTropaAPeticion",
                   {Handle(estrategia), Real(float(numero)), Texto(caso.tipo), Real(caso.cantidad)});
        EXPECT_EQ(valor.DarTipo(), SCRIPT_BOOL);
        // The answer is false even when entries were added, so a script cannot use it to tell
        // success from failure.
        EXPECT_FALSE(valor.DarBool());
        EXPECT_EQ(Peticion(estrategia, numero)->pendientes.size(), caso.entradas)
            << caso.tipo << " " << caso.cantidad;
    }
    EXPECT_TRUE(Diagnosticos().empty());

    Llamar("IntroducirTropaAPeticion",
           {Handle(estrategia), Real(99.0f), Texto("LEGIONARIO"), Real(1.0f)});
    // Request 0 exists from the first case, so the unit name is the one thing wrong in this call.
    Llamar("IntroducirTropaAPeticion",
           {Handle(estrategia), Real(0.0f), Texto("NADIE"), Real(1.0f)});
    EXPECT_EQ(Diagnosticos(), (Lineas{"La peticion 99 no existe", "La unidad [NADIE] no existe"}));
}

TEST_F(PeticionesIATest, ARenewingRequestCopiesItsEntriesAndForgetsThemWhenSwitchedOff) {
    CHandle* estrategia = NuevaEstrategia();
    Crear({Handle(estrategia)});
    // A count of 1000 gives two entries, since 640 is short of it and 1280 is not. The copy is
    // therefore compared with a list that is not empty.
    Llamar("IntroducirTropaAPeticion",
           {Handle(estrategia), Real(0.0f), Texto("LEGIONARIO"), Real(1000.0f)});
    EXPECT_EQ(Llamar("SetPeticionRecursiva", {Handle(estrategia), Real(0.0f), Logico(true)})
                  .DarTipo(),
              SCRIPT_VOID);
    // The same pointer is read before and after the switch-off, so both checks look at the stored
    // request and not at a copy.
    const TPeticionTropa* peticion = Peticion(estrategia, 0);
    EXPECT_TRUE(peticion->recursiva);
    EXPECT_EQ(peticion->guardadas, peticion->pendientes);
    Llamar("SetPeticionRecursiva", {Handle(estrategia), Real(0.0f), Logico(false)});
    EXPECT_FALSE(peticion->recursiva);
    EXPECT_TRUE(peticion->guardadas.empty());
}

// This built-in takes a troop type group in place of a unit name, and it stops by a different rule
// from the one in the unit test above.
TEST_F(PeticionesIATest, TroopTypeGroupsDrawUntilTheSumPassesTheCount) {
    CTiposTropa tipos;
    const std::string fichero = std::string(VARNHOLT_DATA) + "/Def/defTipoTropas.dat";
    ASSERT_EQ(LeerFicheroTiposTropa(&tipos, fichero.c_str()), 0);
    CHandle* estrategia = NuevaEstrategia("Romanos");
    // The brain keeps a pointer into tipos, a local of this test, so the pointer has to be cleared
    // before the test ends.
    Estrategia(estrategia)->DarCerebro()->PonerDefTipoTropa(tipos.BuscarTipo("ESTANDAR", "Romanos"));
    const int64_t potencia = DarPotenciaUnidad(BuscarDefUnidad("LEGIONARIO"));
    struct Caso {
        const char* grupo;
        float cantidad;
        size_t entradas;
    };
    // One entry more than a sum equal to the count needs: the draw stops past the count.
    const Caso casos[] = {
        {"INFANTERIA_PESADA", float(potencia), 2},
        {"INFANTERIA_PESADA", float(potencia - 1), 1},
        {"INFANTERIA_PESADA", 0.0f, 1},
        {"NO_EXISTE", 1000.0f, 0},
    };
    for (const Caso& caso : casos) {
        const int32_t numero = int32_t(Crear({Handle(estrategia)}));
        Llamar("IntroducirTipoAPeticion", {Handle(estrategia), Real(float(numero)),
                                           Texto(caso.grupo), Real(caso.cantidad)});
        EXPECT_EQ(Peticion(estrategia, numero)->pendientes.size(), caso.entradas) << caso.cantidad;
    }
    // Silent on a first argument of another kind.
    Llamar("IntroducirTipoAPeticion",
           {Handle(HandleCiv("Romanos")), Real(0.0f), Texto("INFANTERIA"), Real(1.0f)});
    EXPECT_TRUE(Diagnosticos().empty());
    // Clears the pointer while tipos still exists; the strategy belongs to the test class and
    // outlives this local.
    Estrategia(estrategia)->DarCerebro()->PonerDefTipoTropa(nullptr);
}

TEST_F(PeticionesIATest, VillageSettingsReachOneVillageOrEveryOne) {
    CHandle* estrategia = NuevaEstrategia();
    CHandle* objetivo = LlamarHandle("CrearObjetivo", {Handle(estrategia), Texto("GestionLibres")});
    struct Caso {
        const char* funcion;
        const char* pueblo;
        CValorScript valor;
        uint32_t flags;
        int32_t retraso;
        int32_t objetivo;
    };
    // The rows share one strategy and one village record, so their order matters. A row that sets
    // something is followed by one that undoes it, and later rows count on the flags, delay and
    // objective being back at 0, 0 and -1. A delay of 1000 is stored as 15, and a delay of 0 also
    // removes the delay flag.
    const Caso casos[] = {
        {"SetDelayEntrenamientoTropasPueblo", "Aldea", Real(1000.0f), FLAG_PUEBLO_RETRASO, 15, -1},
        {"SetDelayEntrenamientoTropasPueblo", "TODOS", Real(0.0f), 0, 0, -1},
        {"SetEntrenamientoPueblo", "Aldea", Logico(false), FLAG_PUEBLO_SIN_ENTRENAMIENTO, 0, -1},
        {"SetEntrenamientoPueblo", "TODOS", Logico(true), 0, 0, -1},
        {"SetGeneracionAutomatica", "TODOS", Logico(false), FLAG_PUEBLO_SIN_GENERACION, 0, -1},
        {"SetGeneracionAutomatica", "Aldea", Logico(true), 0, 0, -1},
        {"SetObjetivoTropasGeneradas", "Aldea", Handle(objetivo), 0, 0,
         Objetivo(objetivo)->DarId()},
        {"SetObjetivoTropasGeneradas", "TODOS", Handle(nullptr), 0, 0, -1},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(Llamar(caso.funcion, {Handle(estrategia), Texto(caso.pueblo), caso.valor})
                      .DarTipo(),
                  SCRIPT_VOID);
        const TAjustesEntrenamiento* registro = Registro(estrategia, "Aldea");
        ASSERT_NE(registro, nullptr);
        EXPECT_EQ(registro->flags, caso.flags) << caso.funcion << " " << caso.pueblo;
        EXPECT_EQ(registro->retraso, caso.retraso) << caso.funcion;
        EXPECT_EQ(registro->idObjetivo, caso.objetivo) << caso.funcion;
    }
    EXPECT_TRUE(Diagnosticos().empty());

    // "todos" is a village name; a strategy argument of another kind and an objective argument of
    // another kind are told.
    Llamar("SetEntrenamientoPueblo", {Handle(estrategia), Texto("todos"), Logico(false)});
    // An objective's handle stands where the strategy belongs; the call is reported and changes no
    // setting.
    Llamar("SetEntrenamientoPueblo", {Handle(objetivo), Texto("Aldea"), Logico(false)});
    Llamar("SetObjetivoTropasGeneradas",
           {Handle(estrategia), Texto("Aldea"), Handle(HandleCiv("Barbaros"))});
    // The two calls above asked to switch training off, which would set a flag, so 0 shows that
    // neither took effect.
    EXPECT_EQ(Registro(estrategia, "Aldea")->flags, 0u);
    // The last message says "parametro 2" for the third argument, so argument positions are
    // counted from 0.
    EXPECT_EQ(Diagnosticos(), (Lineas{"El pueblo todos no existe", kErrorNoEsEstrategia,
                                      "El parametro 2 no es un handle de tipo objetivo"}));
}

TEST_F(PeticionesIATest, AMagicTroopAppearsInsideAVillageOnly) {
    // The cast is unchecked and relies on "Aldea" being a training structure in the sample
    // mission.
    auto* aldea = static_cast<CEstructuraEntrenamiento*>(Ente("Aldea"));
    // The village may already hold troops, so later checks compare with this count and not with a
    // fixed number.
    const int dentro = aldea->DarTropasDentro().DarNumElementos();
    CHandle* barbarosHandle = HandleCiv("Barbaros");
    // Just the village, troop name and unit count vary between calls. The last argument names the
    // group, which PerteneceAGrupo checks below.
    auto aparecer = [&](const char* pueblo, const char* nombre, float unidades) {
        Llamar("AparicionMagicaDeTropaEnPueblo",
               {Handle(barbarosHandle), Texto(pueblo), Texto(nombre), Texto("GUERRERO_GALO"),
                Texto("GUERRERO_GALO_DISPERSA"), Real(unidades), Texto("Refuerzo")});
    };
    aparecer("PuenteNorte", "Magica0", 4.0f);
    EXPECT_EQ(Tropa("Magica0"), nullptr) << "a structure of another kind gets no troop";
    aparecer("Aldea", "Magica1", 4.0f);
    CTropa* tropa = Tropa("Magica1");
    ASSERT_NE(tropa, nullptr);
    EXPECT_EQ(tropa->DarCivilizacion(), barbaros);
    EXPECT_TRUE(tropa->PerteneceAGrupo("Refuerzo"));
    EXPECT_EQ(tropa->DarFlags() & 0x4u, 0u);
    EXPECT_EQ(aldea->DarTropasDentro().DarNumElementos(), dentro + 1);
    // The new troop goes to the tail of the queue, behind those already inside, and the queue
    // holds entity handles, not pointers.
    EXPECT_EQ(aldea->DarTropasDentro().DarCola()->elemento, tropa->DarHandle());
    EXPECT_EQ(tropa->DarEstructuraAsignada(), aldea->DarHandle());
    EXPECT_TRUE(Diagnosticos().empty());

    // Without ids for the troop and its soldiers nothing appears, not even half a troop.
    const int32_t tropas = barbaros->DarTropas().DarNumElementos();
    // Four soldiers and the troop itself need five ids, one more than the 4 given here, so the
    // creation cannot be completed.
    CTablaLlenaPrueba llena(&mundo.DarTablaEntes(), 4);
    aparecer("Aldea", "Magica2", 4.0f);
    EXPECT_EQ(Tropa("Magica2"), nullptr);
    // The civilization's own count is compared as well, because a half-made troop could be listed
    // there even if it cannot be found by name.
    EXPECT_EQ(barbaros->DarTropas().DarNumElementos(), tropas);
    EXPECT_EQ(aldea->DarTropasDentro().DarNumElementos(), dentro + 1);
    EXPECT_TRUE(Diagnosticos().empty());
}

}  // namespace
