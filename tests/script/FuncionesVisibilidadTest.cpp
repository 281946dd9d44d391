// Built-ins for what the local player sees and hears over the sample mission in play: lit zones of
// the local side, troops on the minimap, sounds, and burning structures of a type, reached
// through the registration table by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "script/ArgumentosScript.h"
#include "script/EntornoScriptJuego.h"
#include "structures/Estructura.h"
#include "combat/ComportamientoUnidad.h"
#include "tests/script/EntornoScriptPrueba.h"
#include "tests/script/FuncionesIAPrueba.h"
#include "tests/script/FuncionesMundoPrueba.h"
#include "tests/script/LlamadaTablaPrueba.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ILluvia.h"

namespace {

// The argument makers of the world built-ins' tests.
CValorScript Texto(const char* texto) { return FuncionesMundoPrueba::Texto(texto); }
CValorScript Real(float real) { return FuncionesMundoPrueba::Real(real); }
CValorScript Logico(bool logico) { return FuncionesMundoPrueba::Logico(logico); }

// Runs the built-ins over the loaded sample mission with one side made local, a recording output
// for diagnostics and a recording sound service.
class FuncionesVisibilidadTest : public PruebaMisionMuestra {
protected:
    FuncionesVisibilidadTest() : PruebaMisionMuestra("visibilidad") {}

    void SetUp() override {
        PruebaMisionMuestra::SetUp();
        // A failed assertion here ends SetUp before local is found; GoogleTest then skips the test
        // body but still runs TearDown.
        ASSERT_EQ(entorno.Init(&mundo), 0);
        // Headless, nobody plays a side: the Romans become the local player's.
        local = mundo.BuscarObjetoPorNombre("Romanos");
        ASSERT_NE(local, nullptr);
        local->PonerLocal(true);
        // The sound service is a global pointer, here aimed at a member of the fixture, so it has
        // to be withdrawn again before the fixture is destroyed.
        PonerServicioSonidosJuego(&sonidos);
        sonidos.diario = &diario;
    }
    void TearDown() override {
        // Without this the global service would keep pointing at the destroyed sonidos when the
        // next test starts.
        PonerServicioSonidosJuego(nullptr);
        PruebaMisionMuestra::TearDown();
    }
    CValorScript Llamar(const char* nombre, std::vector<CValorScript> argumentos = {}) {
        return prueba::LlamarPorTabla(entorno, nombre, std::move(argumentos));
    }
    // The local side's lit zones made since the test began.
    std::vector<TZonaVision*> Nuevas() {
        // Reads the side's list from index antes to its end, which relies on new zones being
        // appended and on none of the older ones leaving the list meanwhile. Removing an older
        // zone would shift the rest down and hide a new one. The last element is the zone made
        // most recently.
        std::vector<TZonaVision*> zonas;
        auto& todas = local->DarZonasIluminadas();
        for (int i = antes; i < todas.DarNumElementos(); ++i) {
            zonas.push_back(todas[i]);
        }
        return zonas;
    }

    prueba::CSalidaGrabada salida;
    CEntornoScriptJuego entorno;
    CCivilizacion* local = nullptr;
    // Length of the lit zone list when the test started; while it is 0, Nuevas returns the
    // mission's own zones as well.
    int antes = 0;
    TDiario diario;
    CSonidosPrueba sonidos;
};

TEST_F(FuncionesVisibilidadTest, LitZonesLastTheirTicksOrUntilSwitchedOffByName) {
    antes = local->DarZonasIluminadas().DarNumElementos();
    struct TCaso {
        float milisegundos;
        int32_t ticks;
    };
    // Time is turned into whole ticks at 15 a second, dropping the fraction: 1000 ms gives 15,
    // while 50 ms gives 0.75 and so 0. The radius loses its fraction too, 8.7 becoming 8.
    for (const TCaso& caso : {TCaso{1000.0f, 15}, TCaso{50.0f, 0}}) {
        Llamar("IluminarZona",
               {Real(10.0f), Real(0.0f), Real(20.0f), Real(8.7f), Real(caso.milisegundos)});
        ASSERT_FALSE(Nuevas().empty());
        EXPECT_EQ(Nuevas().back()->tiempo, caso.ticks);
        EXPECT_EQ(Nuevas().back()->radio, 8);
    }
    const int hechas = int(Nuevas().size());
    // Switching off a name that no zone carries must neither remove a zone nor make one.
    Llamar("IluminarZonaOnOff",
           {Real(1.0f), Real(0.0f), Real(1.0f), Real(5.0f), Texto("Nadie"), Logico(false)});
    EXPECT_EQ(int(Nuevas().size()), hechas);
    // Two zones get the same name and differ in x, so that the switch-off below shows which of
    // them goes.
    for (float x : {30.0f, 40.0f}) {
        Llamar("IluminarZonaOnOff",
               {Real(x), Real(0.0f), Real(1.0f), Real(5.0f), Texto("Vado"), Logico(true)});
    }
    ASSERT_EQ(int(Nuevas().size()), hechas + 2);
    // A zone switched on by name carries -1 instead of a tick count, as it lasts until it is
    // switched off.
    EXPECT_EQ(Nuevas().back()->tiempo, -1);
    // The position matches neither zone and the name is in lower case, so the zone is found by
    // name alone, without regard to case.
    Llamar("IluminarZonaOnOff",
           {Real(0.0f), Real(0.0f), Real(0.0f), Real(5.0f), Texto("vado"), Logico(false)});
    // One call removes one zone, even with two of that name. The one at x = 30, made first, is
    // gone and the one at x = 40 stays.
    ASSERT_EQ(int(Nuevas().size()), hechas + 1);
    EXPECT_EQ(Nuevas().back()->posicion.x, 40.0f);
}

TEST_F(FuncionesVisibilidadTest, TroopsAreMarkedOnTheMinimapAndSoundsPlay) {
    // Takes whichever troop heads the local side's list, so the mission has to give that side at
    // least one.
    CTropa* tropa = local->DarTropas().DarCabeza()->elemento;
    Llamar("VisualizarTropaMiniMapa", {Texto(tropa->DarNombre()), Logico(true)});
    EXPECT_NE(tropa->DarFlags() & 0x8000u, 0u);
    Llamar("VisualizarTropaMiniMapa", {Texto(tropa->DarNombre()), Logico(false)});
    EXPECT_EQ(tropa->DarFlags() & 0x8000u, 0u);
    // An unknown troop is passed over without a diagnostic, as the empty output shows.
    Llamar("VisualizarTropaMiniMapa", {Texto("Nadie"), Logico(true)});
    EXPECT_TRUE(salida.lineas.empty());

    Llamar("LanzarSonido", {Texto("TROMPETA")});
    // The recording service writes one line per request, so comparing the whole diary also shows
    // that no other sound was asked for.
    EXPECT_EQ(diario, std::vector<std::string>{"tocar TROMPETA"});
}

TEST_F(FuncionesVisibilidadTest, AStructureOfTheTypeBurnsFromLevel300) {
    CEstructura* empalizada = BuscarEstructuraScript(&mundo, "Empalizada");
    ASSERT_NE(empalizada, nullptr);
    // The built-in is asked by type name, not by the structure's own name in the mission, so the
    // type is read from the structure found.
    const std::string tipo = empalizada->DarNombreTipo();
    // Checks on each call that the answer is a script boolean before reading it, so a void result
    // cannot pass for false.
    auto arde = [&] {
        const CValorScript r = Llamar("HayAlgunaEstructuraIncendiandose", {Texto(tipo.c_str())});
        EXPECT_EQ(r.DarTipo(), SCRIPT_BOOL);
        return r.DarBool();
    };
    // The question covers every structure of the type, so this also needs none of them to be
    // burning when the mission starts.
    EXPECT_FALSE(arde());
    // Fire adds up: 299 is still below the limit, and 1 more makes 300, which already counts as
    // burning.
    empalizada->SumarFuego(299);
    EXPECT_FALSE(arde());
    empalizada->SumarFuego(1);
    EXPECT_TRUE(arde());

    Llamar("HayAlgunaEstructuraIncendiandose", {Texto("NO_ES_TIPO")});
    // Comparing all the output also shows that the three earlier questions, with a known type,
    // printed nothing.
    EXPECT_EQ(salida.lineas,
              std::vector<std::string>{"No hay ningún de tipo de estructura de nombre NO_ES_TIPO"});
}

// --- reveals, minimap colours, fire and rain over the sample mission, the Romans local ---

class CLluviaScript : public CLluviaPrueba {
public:
    // The test sets gotas by hand, so the amount reported by the built-in can be checked against a
    // known number of drops.
    int32_t DarGotas() const override { return gotas; }
    void ModificarLluvia(const TCambioLluvia& nuevo) override {
        // Keeps a copy of each change, so the test can inspect them in order after the calls have
        // returned.
        cambios.push_back(nuevo);
    }
    void LanzarRelampago() override { relampagos++; }

    int32_t gotas = 0;
    std::vector<TCambioLluvia> cambios;
    int relampagos = 0;
};

// The scenery of these tests holds the rain it is given, or makes it when asked.
class CEscenarioLluvia : public CEscenarioVisualPrueba {
public:
    // Ignores the climate values and hands out its own member. The rain stays null until this is
    // called, so its address tells the test that the weather was made through here.
    void CrearLluvia(int32_t, const int32_t (&)[4], float) override { lluvia = &propia; }

    CLluviaScript propia;
};

class RevelarTropasTest : public FuncionesIAPrueba {
protected:
    RevelarTropasTest() : FuncionesIAPrueba("revelar") {}

    void SetUp() override {
        FuncionesIAPrueba::SetUp();
        // The local side is chosen before the visibility maps are made; the first test checks that
        // the Romans have received theirs.
        romanos->PonerLocal(true);
        mundo.CrearMapasVisibilidad(true, mundo.DarCivilizaciones().DarNumElementos());
    }
    // The name must be that of a troop in the mission, since the result of the lookup is used
    // without a check.
    bool Revelada(const char* tropa) {
        return (Tropa(tropa)->DarFlags() & FLAG_TROPA_REVELADA) != 0;
    }
};

TEST_F(RevelarTropasTest, OnlyTroopsOfOtherSidesAreRevealedAndHiddenAgain) {
    ASSERT_NE(romanos->DarMapaVisibilidad(), nullptr);
    // The local side already sees its own troops, so asking to reveal one leaves its flag unset.
    Llamar("HacerVisibleTropa", {Texto("Centurion"), Logico(true)});
    EXPECT_FALSE(Revelada("Centurion")) << "the local side's own troop";
    Llamar("HacerVisibleTropa", {Texto("JefeCastro"), Logico(true)});
    EXPECT_TRUE(Revelada("JefeCastro"));
    Llamar("HacerVisibleTropa", {Texto("JefeCastro"), Logico(false)});
    EXPECT_FALSE(Revelada("JefeCastro"));
    // A call without the boolean does nothing. The troop was hidden just before, so a missing
    // value taken as true would show up in the check below.
    Llamar("HacerVisibleTropa", {Texto("JefeCastro")});
    Llamar("HacerVisibleTropa", {Texto("Nadie"), Logico(true)});
    EXPECT_FALSE(Revelada("JefeCastro"));

    // The group call reaches each member: two troops of Defensores are revealed, while Vigias,
    // outside the group, stays hidden.
    Llamar("HacerVisibleGrupoTropas", {Texto("Defensores"), Logico(true)});
    EXPECT_TRUE(Revelada("GuardiaPuerta"));
    EXPECT_TRUE(Revelada("ArquerosMuralla"));
    EXPECT_FALSE(Revelada("Vigias"));
    EXPECT_TRUE(Diagnosticos().empty());
}

TEST_F(RevelarTropasTest, AnObjectivesTroopsAreRevealedTheNamedOnesAloneWhenNamed) {
    // The objective is built through the script calls themselves, first the strategy, then the
    // objective in it, then its three troops, so the handle is one a script could hold.
    CHandle* estrategia = NuevaEstrategia();
    CHandle* objetivo = LlamarHandle("CrearObjetivo", {Handle(estrategia), Texto("GestionLibres")});
    for (const char* tropa : {"Vigias", "JefeCastro", "GuardiaPuerta"}) {
        ASSERT_TRUE(LlamarBool("AnyadirTropaAObjetivo", {Handle(objetivo), Texto(tropa)}));
    }
    // The first case lacks the boolean and the second passes a civilization's handle; both reveal
    // nothing. In the third the number between the names is skipped and the name after it is still
    // read, so JefeCastro alone stays hidden. The last names no troop and so reveals all three.
    const struct {
        std::vector<CValorScript> argumentos;
        std::vector<const char*> reveladas;
    } casos[] = {
        {{Handle(objetivo)}, {}},
        {{Handle(HandleCiv("Barbaros")), Logico(true)}, {}},
        {{Handle(objetivo), Logico(true), Texto("Vigias"), Real(3), Texto("GuardiaPuerta")},
         {"Vigias", "GuardiaPuerta"}},
        {{Handle(objetivo), Logico(true)}, {"Vigias", "JefeCastro", "GuardiaPuerta"}},
    };
    for (const auto& caso : casos) {
        for (const char* tropa : {"Vigias", "JefeCastro", "GuardiaPuerta"}) {
            // Clears the flag directly on the troop, not through the built-in under test, so that
            // reveals from one case do not carry over into the next.
            Tropa(tropa)->MarcarVisibleLocal(false);
        }
        EXPECT_EQ(Llamar("HacerVisibleTropasObjetivo", caso.argumentos).DarTipo(), SCRIPT_VOID);
        for (const char* tropa : {"Vigias", "JefeCastro", "GuardiaPuerta"}) {
            // The names are C strings, so they are compared by content; == would compare their
            // addresses.
            const bool esperada = std::find_if(caso.reveladas.begin(), caso.reveladas.end(),
                                               [&](const char* r) {
                                                   return std::strcmp(r, tropa) == 0;
                                               }) != caso.reveladas.end();
            EXPECT_EQ(Revelada(tropa), esperada) << tropa << " of " << caso.reveladas.size();
        }
    }
}

TEST_F(RevelarTropasTest, MinimapColoursAreWidenedAndKeptWhetherShownOrNot) {
    // Colours come as 12 bits, one hexadecimal digit per channel, and each digit is doubled under
    // an opaque alpha: 3840 is 0xF00 and becomes 0xFFFF0000, and 0x81F becomes 0xFF8811FF. A
    // fraction is dropped first, so 240.9 is 240, or 0x0F0, and gives 0xFF00FF00.
    const struct {
        const char* funcion;
        const char* nombre;
        float color;
        bool activar;
        uint32_t esperado;
    } casos[] = {
        {"PonerColorMinimapaTropa", "JefeCastro", 3840.0f, true, 0xFFFF0000u},
        {"PonerColorMinimapaTropa", "JefeCastro", 240.9f, false, 0xFF00FF00u},
        {"PonerColorMinimapaGrupo", "Defensores", 0x81F, true, 0xFF8811FFu},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Llamar(caso.funcion, {Texto(caso.nombre), Real(caso.color), Logico(caso.activar)});
    }
    // The second call for this troop wins. It asks for the colour not to be shown, so the flag is
    // cleared while the new colour is still stored.
    EXPECT_EQ(Tropa("JefeCastro")->DarColorMinimapa(), 0xFF00FF00u);
    EXPECT_EQ(Tropa("JefeCastro")->DarFlags() & FLAG_TROPA_COLOR_MINIMAPA, 0u);
    // The group call gives the colour and the flag to each of these members.
    for (const char* tropa : {"GuardiaPuerta", "ArquerosMuralla"}) {
        EXPECT_EQ(Tropa(tropa)->DarColorMinimapa(), 0xFF8811FFu) << tropa;
        EXPECT_NE(Tropa(tropa)->DarFlags() & FLAG_TROPA_COLOR_MINIMAPA, 0u) << tropa;
    }
}

TEST_F(RevelarTropasTest, FireIsSetOnAMachineUnclampedAndOnAStructureByItsFireRule) {
    CUnidad* maquina = Tropa("Catapulta")->DarUnidadEspecial(UNIDAD_MAQUINA);
    ASSERT_NE(maquina, nullptr);
    CComportamientoUnidad* comportamiento = maquina->DarComportamiento();
    ASSERT_NE(comportamiento, nullptr);
    // Saved to show that setting the fire value of a machine changes none of its behaviour flags.
    const uint32_t flags = comportamiento->DarFlags();
    // The fraction is dropped and the value is not held to the 1500 that limits a structure able
    // to burn.
    Llamar("PonerFuegoEnte", {Texto("Catapulta"), Real(1600.7f)});
    EXPECT_EQ(comportamiento->DarFuego(), 1600);
    EXPECT_EQ(comportamiento->DarFlags(), flags) << "its burning state is untouched";

    CEstructura* empalizada = BuscarEstructuraScript(&mundo, "Empalizada");
    ASSERT_NE(empalizada, nullptr);
    // 350 is above the burning level of 300, so the structure counts as on fire at once.
    Llamar("PonerFuegoEnte", {Texto("Empalizada"), Real(350)});
    EXPECT_EQ(empalizada->DarFuego(), 350);
    EXPECT_TRUE(empalizada->EstaIncendiada());
    Llamar("PonerFuegoEnte", {Texto("Empalizada"), Real(2000)});
    // The value is set, not added to the earlier 350. A structure that can burn is held to 1500,
    // and one that cannot keeps the full 2000.
    EXPECT_EQ(empalizada->DarFuego(), empalizada->PuedeArder() ? 1500 : 2000);
    // A troop that takes no fire this way and a name that matches nothing are both ignored without
    // a diagnostic.
    Llamar("PonerFuegoEnte", {Texto("Centurion"), Real(800)});
    Llamar("PonerFuegoEnte", {Texto("Nadie"), Real(800)});
    EXPECT_TRUE(Diagnosticos().empty());
}

TEST_F(RevelarTropasTest, RainIsAskedAndChangedThroughTheWorldsWeather) {
    // The test scenery is a local object, so the world's previous one is kept to be put back
    // before the test returns.
    IEscenarioVisual* anterior = mundo.DarEscenarioVisual();
    CEscenarioLluvia escenario;
    mundo.PonerEscenarioVisual(&escenario);
    EXPECT_EQ(LlamarFloat("DarCantidadLluvia", {}), 0.0f) << "no weather";
    EXPECT_EQ(Llamar("LanzarRelampago").DarTipo(), SCRIPT_VOID);
    // Two values are not enough: the call returns normally but must not create weather as a side
    // effect.
    EXPECT_EQ(Llamar("ModificarLluvia", {Real(100), Real(50)}).DarTipo(), SCRIPT_VOID);
    EXPECT_EQ(escenario.lluvia, nullptr) << "too few values make no weather";
    // The first complete call both makes the weather and applies its change, which is why it is
    // also the first entry in cambios.
    Llamar("ModificarLluvia", {Real(100), Real(-20), Real(5), Real(2.5f)});
    ASSERT_EQ(escenario.lluvia, &escenario.propia) << "made from the mission's climate";
    Llamar("ModificarLluvia", {Real(250), Real(std::nanf("")), Real(100), Real(10)});
    // Text in place of the third number makes the whole call void, so no third change is recorded.
    Llamar("ModificarLluvia", {Real(50), Real(10), Texto("5"), Real(10)});
    const std::vector<TCambioLluvia>& cambios = escenario.propia.cambios;
    ASSERT_EQ(cambios.size(), 2u);
    // The first three values are percentages held between 0 and 1: 100 gives 1, -20 gives 0 and 5
    // gives 0.05.
    EXPECT_EQ(cambios[0].cantidad, 1.0f);
    EXPECT_EQ(cambios[0].relampagos, 0.0f);
    EXPECT_FLOAT_EQ(cambios[0].velocidad, 0.05f);
    // Seconds become ticks at 15 a second with the fraction dropped: 2.5 s is 37.5 and so 37, and
    // the 10 s of the second change give 150.
    EXPECT_EQ(cambios[0].ticksMantener, 37);
    // Tells whether the mission itself has no atmospheric effect, so the expected value is taken
    // from the loaded world.
    EXPECT_EQ(cambios[0].sinEfectoMision, mundo.DarEfectoAtmosferico() == 0);
    EXPECT_EQ(cambios[1].cantidad, 1.0f) << "held to 1";
    EXPECT_EQ(cambios[1].relampagos, 0.0f) << "NaN gives 0";
    EXPECT_EQ(cambios[1].velocidad, 1.0f);
    EXPECT_EQ(cambios[1].ticksMantener, 150);

    escenario.propia.gotas = 1500;
    // The amount is a tenth of the drop count: 1500 drops give 150 and 750 give 75. It may
    // therefore exceed 100.
    EXPECT_EQ(LlamarFloat("DarCantidadLluvia", {}), 150.0f);
    escenario.propia.gotas = 750;
    EXPECT_EQ(LlamarFloat("DarCantidadLluvia", {}), 75.0f);
    Llamar("LanzarRelampago");
    EXPECT_EQ(escenario.propia.relampagos, 1);
    // Has to happen before escenario goes out of scope, or the world would keep a pointer to a
    // dead object.
    mundo.PonerEscenarioVisual(anterior);
}

}  // namespace
