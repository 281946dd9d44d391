// The zone built-ins: zones made by script and their point tests, handles to
// named zones, the entered and left marks of the tick just simulated, and the
// counts of troops inside a zone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "script/FuncionesZonas.h"
#include "script/HandleMundo.h"
#include "tests/script/FuncionesMundoPrueba.h"
#include "world/ListaZonas.h"

namespace {

// A world with a watched rectangle "Castro" from (0, 0) to (10, 10).
class FuncionesZonasTest : public FuncionesMundoPrueba {
public:
    void SetUp() override {
        FuncionesMundoPrueba::SetUp();
        // Returns 0 on success and fills castro with the list's entry for the zone. The tests
        // write the entered and left marks straight into that entry.
        ASSERT_EQ(mundo.DarListaZonas().AnyadirZonaRectangulo(CrearVector2D(0, 0),
                                                              CrearVector2D(10, 10), true, &castro),
                  0);
        // The zone is made without a name; until this line a lookup for Castro has nothing to
        // match.
        PonerNombre(castro->zona, "Castro");
    }

    // The cast is unchecked, so the value must hold a zone handle or NULL, never a handle of
    // another kind. NULL gives a null zone.
    CZona* ZonaDe(const CValorScript& valor) {
        auto* handle = static_cast<CHandleTrgZona*>(valor.DarHandle());
        return handle ? handle->DarZona() : nullptr;
    }
    // Whether the zone a creation built-in made holds the point.
    std::string Contiene(TFuncionJuego crear, std::vector<CValorScript> argumentos, float x,
                         float z) {
        // Gives NULL when no zone was made, which keeps a refused creation apart from a zone that
        // merely does not hold the point.
        CZona* zona = ZonaDe(Llamar(crear, std::move(argumentos)));
        if (!zona) {
            return "NULL";
        }
        return zona->Contiene(CrearVector2D(x, z)) ? "TRUE" : "FALSE";
    }

    TEntradaZona* castro = nullptr;
};

TEST_F(FuncionesZonasTest, TheZonesTableOfCases) {
    using F = FuncionesZonasTest;
    using TCaso = TCasoLlamada<F>;
    const std::vector<std::string> ninguno;
    // Each case holds a title, a call, the expected answer as text and the expected diagnostics.
    // Booleans, percentages and missing zones are all turned into text so that one table fits
    // them. The lambdas capture nothing and receive the fixture, which gives them its world and
    // its zone.
    const TCaso casos[] = {
        {"a rectangle holds a point inside",
         [](F& f) {
             return f.Contiene(zonas_script::CrearZonaRectangular,
                               {Real(0), Real(0), Real(10), Real(10)}, 5, 5);
         },
         "TRUE", ninguno},
        {"a rectangle's border is outside",
         [](F& f) {
             // The point lies on the side x = 0, so the comparison with the edges is strict.
             return f.Contiene(zonas_script::CrearZonaRectangular,
                               {Real(0), Real(0), Real(10), Real(10)}, 0, 5);
         },
         "FALSE", ninguno},
        {"a rectangle with its larger corner first holds nothing",
         [](F& f) {
             // The corners are not put in order: with the minimum at 10 and the maximum at 0, no
             // point can lie between them.
             return f.Contiene(zonas_script::CrearZonaRectangular,
                               {Real(10), Real(10), Real(0), Real(0)}, 5, 5);
         },
         "FALSE", ninguno},
        {"an ellipse holds a point on its long axis",
         [](F& f) {
             // The centre is (0, 0) and the half axes are 5 and 3, so the point (4, 0) gives 16/25
             // = 0.64, below 1 and inside.
             return f.Contiene(zonas_script::CrearZonaEliptica,
                               {Real(0), Real(0), Real(5), Real(3)}, 4, 0);
         },
         "TRUE", ninguno},
        {"a polygon holds a point inside its triangle",
         [](F& f) {
             // The corners are (0, 0), (10, 0) and (10, 10). The point (8, 2) is below the
             // diagonal and left of x = 10, hence inside.
             return f.Contiene(zonas_script::CrearZonaPoligonal,
                               {Real(0), Real(0), Real(10), Real(0), Real(10), Real(10)}, 8, 2);
         },
         "TRUE", ninguno},
        {"a polygon of three floats is NULL",
         [](F& f) {
             // Three floats leave the second point without its z, and no zone is made from them.
             return f.Contiene(zonas_script::CrearZonaPoligonal, {Real(0), Real(0), Real(10)}, 0,
                               0);
         },
         "NULL", ninguno},
        {"a polygon with a string among its points is NULL",
         [](F& f) {
             return f.Contiene(zonas_script::CrearZonaPoligonal,
                               {Real(0), Real(0), Texto("x"), Real(0)}, 0, 0);
         },
         "NULL", ninguno},
        {"a named zone's handle, without regard to case",
         [](F& f) {
             // Compares the zones and not the handles, because each lookup makes a handle of its
             // own.
             return Bool(f.ZonaDe(f.Llamar(zonas_script::DarZonaPorNombre, {Texto("cAsTrO")})) ==
                         f.castro->zona);
         },
         "TRUE", ninguno},
        {"an unknown zone's handle is NULL, silently",
         [](F& f) { return f.Contiene(zonas_script::DarZonaPorNombre, {Texto("Nada")}, 0, 0); },
         "NULL", ninguno},
        {"a mask of 256 never matches",
         [](F& f) {
             // The mark has its eight low bits set and 256 is the ninth, so 0xFF & 0x100 is 0.
             f.castro->entrados = 0xFF;
             return Bool(f.LlamarBool(zonas_script::HaEntradoCivilizacionPorNombre,
                                      {Texto("Castro"), Real(256)}));
         },
         "FALSE", ninguno},
        {"a mask shares a bit with the entered mark",
         [](F& f) {
             // One common bit is enough: 2 & 3 is 2, though the mark lacks the other bit of the
             // mask.
             f.castro->entrados = 2;
             return Bool(f.LlamarBool(zonas_script::HaEntradoCivilizacionPorNombre,
                                      {Texto("Castro"), Real(3)}));
         },
         "TRUE", ninguno},
        {"left from a NULL handle",
         [](F& f) {
             // With the mark full, any valid zone would answer TRUE, so the FALSE can come only
             // from the NULL handle.
             f.castro->salidos = 0xFF;
             return Bool(
                 f.LlamarBool(zonas_script::HaSalidoCivilizacion, {Handle(nullptr), Real(1)}));
         },
         "FALSE", ninguno},
        {"left from a timer handle",
         [](F& f) {
             // A handle of the wrong kind answers FALSE without a diagnostic, unlike the unit test
             // further down, which reports it.
             f.castro->salidos = 0xFF;
             return Bool(f.LlamarBool(zonas_script::HaSalidoCivilizacion,
                                      {Handle(f.NuevoHandle<CHandleTrgTimer>(100)), Real(1)}));
         },
         "FALSE", ninguno},
        {"left from a named zone's handle",
         [](F& f) {
             // The handle leads to the zone's entry in the world's list, so the mark written there
             // is seen through it.
             f.castro->salidos = 1;
             return Bool(f.LlamarBool(
                 zonas_script::HaSalidoCivilizacion,
                 {f.Llamar(zonas_script::DarZonaPorNombre, {Texto("Castro")}), Real(1)}));
         },
         "TRUE", ninguno},
        {"eight civilization names are too many",
         [](F& f) {
             // The zone's name comes first and is not counted, so these are eight civilizations
             // against a limit of seven. The Roman mark is set and would match, so the refusal
             // comes from the count.
             std::vector<CValorScript> argumentos{Texto("Castro")};
             for (int i = 0; i < 8; i++) {
                 argumentos.push_back(Texto("Romanos"));
             }
             f.castro->entrados = 1;
             return Bool(f.LlamarBool(zonas_script::HanEntradoCivilizacionesEnZona, argumentos));
         },
         "FALSE",
         {"Demasiadas civilizaciones"}},
        {"seven names are read",
         [](F& f) {
             // The mark is the Romans' and they are named last, after six Galos that do not match
             // it, so TRUE needs the seventh name to be read.
             std::vector<CValorScript> argumentos{Texto("Castro")};
             for (int i = 0; i < 6; i++) {
                 argumentos.push_back(Texto("Galos"));
             }
             argumentos.push_back(Texto("Romanos"));
             f.castro->entrados = 1;
             return Bool(f.LlamarBool(zonas_script::HanEntradoCivilizacionesEnZona, argumentos));
         },
         "TRUE", ninguno},
        {"one unknown civilization among known ones",
         [](F& f) {
             // The Romans alone would give TRUE, but an unknown name spoils the whole question,
             // even after one that matches.
             f.castro->entrados = 1;
             return Bool(f.LlamarBool(zonas_script::HanEntradoCivilizacionesEnZona,
                                      {Texto("Castro"), Texto("Romanos"), Texto("Hunos")}));
         },
         "FALSE",
         {"La civilizacion Hunos no existe"}},
        {"civilizations in an unknown zone",
         [](F& f) {
             return Bool(f.LlamarBool(zonas_script::HanEntradoCivilizacionesEnZona,
                                      {Texto("Foso"), Texto("Romanos")}));
         },
         "FALSE",
         {"La zona Foso no existe"}},
        {"no civilization named",
         [](F& f) {
             // With no names the mask stays 0 and shares no bit with even a full mark.
             f.castro->entrados = 0xFF;
             return Bool(
                 f.LlamarBool(zonas_script::HanEntradoCivilizacionesEnZona, {Texto("Castro")}));
         },
         "FALSE", ninguno},
        {"four troops, one inside: 25 percent",
         [](F& f) {
             // One troop stands at (5, 5) and three at x = 20, 21 and 22, beyond the edge at 10,
             // so 1 of 4 gives 25.
             f.NuevaTropa(f.romanos, CrearVector2D(5, 5));
             for (int i = 0; i < 3; i++) {
                 f.NuevaTropa(f.romanos, CrearVector2D(20.0f + float(i), 5));
             }
             return std::to_string(int(f.LlamarFloat(zonas_script::DarPorcentajeTropasEnZona,
                                                     {Texto("Romanos"), Texto("Castro")})));
         },
         "25", ninguno},
        {"a civilization without troops: 0 percent",
         [](F& f) {
             // A side without troops would mean dividing by 0; the answer is a plain 0, with no
             // diagnostic.
             return std::to_string(int(f.LlamarFloat(zonas_script::DarPorcentajeTropasEnZona,
                                                     {Texto("Galos"), Texto("Castro")})));
         },
         "0", ninguno},
        {"percent of an unknown civilization",
         [](F& f) {
             return std::to_string(int(f.LlamarFloat(zonas_script::DarPorcentajeTropasEnZona,
                                                     {Texto("Hunos"), Texto("Castro")})));
         },
         "0",
         {"La civilizacion Hunos no existe"}},
        {"soldiers in an unknown zone",
         [](F& f) {
             return std::to_string(int(f.LlamarFloat(zonas_script::DarNumUnidadesEnZona,
                                                     {Texto("Romanos"), Texto("Foso")})));
         },
         "0",
         {"La zona Foso no existe"}},
        {"a unit in a zone from a timer handle",
         [](F& f) {
             // The diagnostic counts parameters from 0, so the handle is number 0.
             return Bool(
                 f.LlamarBool(zonas_script::EstaUnidadEnZona,
                              {Handle(f.NuevoHandle<CHandleTrgTimer>(100)), Texto("Castro")}));
         },
         "FALSE",
         {"El parametro 0 no es un handle de tipo buffer"}},
        {"a unit in a zone from a buffer never initialised",
         [](F& f) {
             // The handle is of the right kind but nothing was ever written into the buffer, which
             // is reported with a message of its own.
             return Bool(
                 f.LlamarBool(zonas_script::EstaUnidadEnZona,
                              {Handle(f.NuevoHandle<CHandleTrgBuffer>(12)), Texto("Castro")}));
         },
         "FALSE",
         {"El buffer no está bien inicializado"}},
    };
    for (const TCaso& caso : casos) {
        // All the cases run in one world, so marks left by one would answer the next. Troops are
        // not removed: the four Romans made for the percentage stay, and a later case that counts
        // Romans has to allow for them.
        castro->entrados = 0;
        castro->salidos = 0;
        Comprobar(*this, caso);
    }
}

TEST_F(FuncionesZonasTest, TwoHandlesToOneNamedZoneAreTwoRegisteredHandles) {
    const CValorScript a = Llamar(zonas_script::DarZonaPorNombre, {Texto("Castro")});
    const CValorScript b = Llamar(zonas_script::DarZonaPorNombre, {Texto("Castro")});
    ASSERT_NE(a.DarHandle(), nullptr);
    // Each lookup makes a new handle to the same zone, and the environment registers both, hence
    // the count of 2.
    EXPECT_NE(a.DarHandle(), b.DarHandle());
    EXPECT_EQ(ZonaDe(a), ZonaDe(b));
    EXPECT_EQ(entorno.DarHandles().DarNumElementos(), 2);
}

TEST_F(FuncionesZonasTest, AnEllipseMadeThisTickSeesAnEntryOnlyUntilTheMarksAreCleared) {
    const CValorScript elipse =
        Llamar(zonas_script::CrearZonaEliptica, {Real(50), Real(50), Real(5), Real(5)});
    const CValorScript rectangulo =
        Llamar(zonas_script::CrearZonaRectangular, {Real(40), Real(40), Real(60), Real(60)});
    // Starts outside both zones: the ellipse spans x from 45 to 55 and the rectangle from 40 to
    // 60.
    CTropa* tropa = NuevaTropa(galos, CrearVector2D(30, 50));
    // The same list goes to both updates, so what the first leaves there is still at hand for the
    // second, which has to notice the change.
    CLista<TEntradaZona*> zonasTropa;
    mundo.DarListaZonas().ActualizarTropa(*tropa, nullptr, &zonasTropa);
    // The middle value is the height; on the ground plane the troop is now at (50, 50), the centre
    // of both zones.
    tropa->PonerPosicion3D(CrearVector3(50, 0, 50));
    mundo.DarListaZonas().ActualizarTropa(*tropa, nullptr, &zonasTropa);

    // Mask 3 matches and mask 1 does not, so the entry was recorded under bit 2, the one for the
    // Galos.
    EXPECT_TRUE(LlamarBool(zonas_script::HaEntradoCivilizacion, {elipse, Real(3)}));
    EXPECT_FALSE(LlamarBool(zonas_script::HaEntradoCivilizacion, {elipse, Real(1)}));
    // A rectangle made by script records no entries.
    EXPECT_FALSE(LlamarBool(zonas_script::HaEntradoCivilizacion, {rectangulo, Real(3)}));

    mundo.DarListaZonas().LimpiarMarcas();  // the end of the trigger pass
    // The troop has not moved and is still inside, so the answer follows the mark of the entry and
    // not the troop's presence.
    EXPECT_FALSE(LlamarBool(zonas_script::HaEntradoCivilizacion, {elipse, Real(3)}));
    EXPECT_TRUE(Diagnosticos().empty());
}

}  // namespace
