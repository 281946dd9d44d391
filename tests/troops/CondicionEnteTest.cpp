// Start orders of mission troops: the kind each keyword makes, the values each kind reads from a
// troop block (wall sections under patrol points, a route's attitude), and the order each gives
// its troop when play starts, or does not give when its target is missing or of another kind.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/LectorDatos.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "structures/Guarnicion.h"
#include "structures/Pueblo.h"
#include "tests/map/MapaAscii.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/CondicionEnte.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

using OrdenPtr = std::unique_ptr<CCondicionEnte>;

// The ids SetUp gives the two wall sections. They must differ from one another, since a point is
// checked by the id it took, and from -1, which stands for no section.
constexpr int32_t kIdMuralla = 31;
constexpr int32_t kIdPuerta = 40;

// Two of the keywords are written in lower or mixed case, so the table also shows that the factory
// matches a keyword whatever its case. An order comes out initialised but with no troop; the
// caller has to give it one before applying it.
TEST(CrearOrdenInicialTropaTest, EachKeywordMakesItsKindReadyForItsTroop) {
    // A lambda that captures nothing converts to a plain function pointer, which lets one table
    // hold a different dynamic_cast for each row.
    struct TCaso {
        const char* palabra;
        bool (*esDelTipo)(const CCondicionEnte*);
    };
    const TCaso casos[] = {
        {"*ORDEN_PATRULLAR",
         [](const CCondicionEnte* o) { return !!dynamic_cast<const COrdenInicialPatrullar*>(o); }},
        {"*orden_proteger_tropa",
         [](const CCondicionEnte* o) {
             return !!dynamic_cast<const COrdenInicialProtegerTropa*>(o);
         }},
        {"*ORDEN_RUTA",
         [](const CCondicionEnte* o) { return !!dynamic_cast<const COrdenInicialRuta*>(o); }},
        {"*Orden_Atacar",
         [](const CCondicionEnte* o) { return !!dynamic_cast<const COrdenInicialAtacar*>(o); }},
        {"*ORDEN_PROTEGER_ZONA",
         [](const CCondicionEnte* o) {
             return !!dynamic_cast<const COrdenInicialProtegerZona*>(o);
         }},
        {"*ORDEN_ACTITUD_AGRESIVA",
         [](const CCondicionEnte* o) {
             return !!dynamic_cast<const COrdenInicialActitudAgresiva*>(o);
         }},
        {"*ORDEN_METER_ESTRUCTURA",
         [](const CCondicionEnte* o) {
             return !!dynamic_cast<const COrdenInicialMeterEstructura*>(o);
         }},
    };
    for (const TCaso& caso : casos) {
        // The factory hands over a new object, so the smart pointer takes it at once and a failed
        // check below does not leak it.
        OrdenPtr orden(CrearOrdenInicialTropa(caso.palabra));
        ASSERT_NE(orden, nullptr) << caso.palabra;
        EXPECT_TRUE(caso.esDelTipo(orden.get())) << caso.palabra;
        EXPECT_TRUE(orden->EstaInicializado()) << caso.palabra;
        EXPECT_EQ(orden->DarIdTropa(), -1) << caso.palabra;
    }
    // A keyword counts only as a whole and with its asterisk: the first word lacks just the last
    // letter of *ORDEN_PATRULLAR, and the second is a real keyword without the asterisk.
    for (const char* otra : {"*ORDEN_PATRULLA", "ORDEN_RUTA", "*TIPO", ""}) {
        EXPECT_EQ(CrearOrdenInicialTropa(otra), nullptr) << otra;
    }
    // A null word is accepted and gives null, like an unknown one.
    EXPECT_EQ(CrearOrdenInicialTropa(nullptr), nullptr);
}

// Init doubles as a reset: the point and the troop given before the second call must be gone after
// it, and the mode stands at its offensive default. End goes further and drops the name itself, so
// DarNombre then gives null.
TEST(CrearOrdenInicialTropaTest, InitAgainDropsTheValuesAndTheTroop) {
    COrdenInicialRuta ruta;
    ASSERT_EQ(ruta.Init(), 0);
    ASSERT_EQ(ruta.AnyadirPunto({1.0f, 2.0f, 3}), 0);
    ruta.PonerIdTropa(12);
    ASSERT_EQ(ruta.Init(), 0);
    EXPECT_EQ(ruta.DarPuntos().DarNumElementos(), 0);
    EXPECT_EQ(ruta.DarIdTropa(), -1);
    EXPECT_EQ(ruta.DarModo(), uint32_t(OPCION_OFENSIVA));

    COrdenInicialAtacar atacar;
    ASSERT_EQ(atacar.Init(), 0);
    // 300 letters are more than the order keeps. PonerNombre still returns 0 and 255 of them
    // remain, so a long name is shortened and not refused.
    const std::string largo(300, 'n');
    ASSERT_EQ(atacar.PonerNombre(largo.c_str()), 0);
    EXPECT_EQ(std::strlen(atacar.DarNombre()), 255u) << "cut to the longest word";
    atacar.End();
    EXPECT_FALSE(atacar.EstaInicializado());
    EXPECT_EQ(atacar.DarNombre(), nullptr);
}

// A 12 x 6 map with a row of wall cells: a plain section (31) on its left half and a gate section
// (40) on its right half, and one wall cell of no section at (0, 1).
class CondicionEnteTest : public ::testing::Test {
protected:
    // The order of the steps matters. The world is reset before its map is loaded, the sections
    // need the fortress, and the troops come after the two unit types and the formation because
    // the Tropa helper reads soldado and estandar.
    void SetUp() override {
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(CargarMapaAscii(&mapa, &mundo,
                                  {
                                      "............",
                                      "m...........",
                                      "..mmmmmmmm..",
                                      "............",
                                      "............",
                                      "............",
                                  }),
                  0);
        // The fixture keeps no pointer to the fortress once the map's list has it; TearDown
        // deletes nothing but the troops.
        auto* fortaleza = new CFortaleza;
        fortaleza->Init(&mapa, 0, CrearVector2D(2, 2), CrearVector2D(10, 5));
        ASSERT_EQ(mapa.DarFortalezas().Insertar(fortaleza, -1), 0);
        // The two sections meet at x = 6, so x = 3.5 lies on the plain one and x = 7.5 on the
        // gate. The kind is set through the returned pointer, after the section has joined the
        // fortress.
        NuevaMuralla(fortaleza, kIdMuralla, 2.0f, 6.0f)->tipo = MURALLA_NORMAL;
        NuevaMuralla(fortaleza, kIdPuerta, 6.0f, 10.0f)->tipo = MURALLA_PUERTA;

        // The troops here have a single soldier, so the formation must be content with one.
        estandar.minimoUnidades = 1;
        estandar.flags = FLAG_MOVIBLE | FLAG_CORRER;  // a formation that may run
        soldado = CDefinicionesTropaPrueba::Unidad("SOLDADO", "INFANTERIA_LIGERA", -1, "CUADRO");
        // The type keeps the address of a fixture member, which therefore has to outlive every
        // troop made of this type.
        soldado->formacionEstandar = &estandar;
        centurion = CDefinicionesTropaPrueba::Unidad("CENTURION", "CENTURION", ESPECIAL_CENTURION,
                                                    "CUADRO");
        tropa = Tropa("Tropa");
        otra = Tropa("Otra");
        // The village is a named object of the same world as the troops. That gives the tests a
        // name, Aldea, that does exist but does not belong to a troop.
        ASSERT_EQ(pueblo.Init(&mundo), 0);
        pueblo.PonerNombre("Aldea");
        ASSERT_EQ(guarnicion.Init(&mundo), 0);
        // The garrison is alive and known to everybody from the start, so in the village test the
        // outcome depends on whether the village is linked to it, not on the garrison's own state.
        guarnicion.PonerVida(100);
        guarnicion.HacerConocidaPorTodos();
    }
    // The troops were set up with this world and its map, so they are deleted before the world is
    // unloaded. A test that read no record has left no file, and remove simply reports false then.
    void TearDown() override {
        for (CTropa* creada : tropas) {
            delete creada;
        }
        mundo.Descargar();
        std::filesystem::remove(rutaFichero);
    }

    // Makes a section one cell deep, z from 2 to 3, which is the row of wall cells in the map. The
    // corners go round the rectangle in order. The checks are EXPECT because an ASSERT cannot be
    // used in a function that returns a value.
    static CMuralla* NuevaMuralla(CFortaleza* duena, int32_t id, float x0, float x1) {
        auto* muralla = new CMuralla;
        muralla->id = id;
        muralla->esquinas[0] = CrearVector3(x0, 2.0f, 2.0f);
        muralla->esquinas[1] = CrearVector3(x1, 2.0f, 2.0f);
        muralla->esquinas[2] = CrearVector3(x1, 2.0f, 3.0f);
        muralla->esquinas[3] = CrearVector3(x0, 2.0f, 3.0f);
        EXPECT_EQ(duena->AnyadirMuralla(muralla), 0);
        return muralla;
    }
    // A named troop of one soldier at (5, 5) that marches in a movable formation.
    CTropa* Tropa(const char* nombre) {
        auto* nueva = new CTropa;
        // Listed before anything can fail, so TearDown frees the troop even when one of the checks
        // below does not hold.
        tropas.push_back(nueva);
        EXPECT_EQ(nueva->Init(0.0f, "SOLDADO", CrearVector3(5.0f, 0.0f, 5.0f), &mapa, &mundo), 0);
        auto* unidad = new CUnidad;
        EXPECT_EQ(unidad->Init(&mundo), 0);
        unidad->PonerDefUnidad(soldado);
        EXPECT_TRUE(nueva->AnyadirUnidad(unidad));
        nueva->PonerDefFormacion(&estandar);
        nueva->PonerNombre(nombre);
        return nueva;
    }

    // The start order of the record, read as the mission reader reads it inside a troop block;
    // the reader must stand on the block's next keyword afterwards.
    OrdenPtr Leer(const std::string& registro) {
        // The added *SIGUIENTE 3 acts as a marker behind the record. If the order reads too little
        // or too much, the reader does not arrive at that keyword with its value still to be read,
        // and the checks at the end fail.
        const std::string texto = "{\r\n" + registro + "\r\n*SIGUIENTE 3\r\n}\r\n";
        // Binary mode writes the carriage returns and line feeds just as they stand in the text.
        // Each call overwrites the file of the call before.
        FILE* fichero = std::fopen(rutaFichero.c_str(), "wb");
        EXPECT_NE(fichero, nullptr);
        if (!fichero) {
            return nullptr;
        }
        std::fputs(texto.c_str(), fichero);
        std::fclose(fichero);
        CLectorDatos lector;
        EXPECT_EQ(lector.Abrir(rutaFichero.c_str(), false), 0);
        // Only the marker is registered, with id 1. The order's own keyword is not, yet the reader
        // stops at it too, and its text goes from DarToken to the factory.
        lector.RegistrarPalabraClave("*SIGUIENTE", 1);
        int32_t id = 0;
        EXPECT_TRUE(lector.SiguientePalabraClave(&id));
        OrdenPtr orden(CrearOrdenInicialTropa(lector.DarToken()));
        EXPECT_NE(orden, nullptr) << registro;
        if (orden) {
            // The map goes along because a patrol point looks up the wall section under it while
            // it is being read, not later when the order is applied.
            EXPECT_EQ(orden->Leer(&lector, &mapa), 0) << registro;
        }
        EXPECT_TRUE(lector.SiguientePalabraClave(&id)) << registro;
        int siguiente = 0;
        lector.LeerEntero(&siguiente, 0);
        EXPECT_EQ(id, 1) << registro << ": the next keyword is read after the values";
        EXPECT_EQ(siguiente, 3) << registro;
        return orden;
    }
    template <class T>
    static T* Como(const OrdenPtr& orden) {
        // Gives null both for an order of another kind and for an empty pointer, so a failed Leer
        // shows up in the caller's ASSERT_NE. The result is borrowed: the OrdenPtr must stay alive
        // while it is used.
        return dynamic_cast<T*>(orden.get());
    }

    // The order applied for the troop; the controller's last record.
    const TOrdenTropa& Aplicar(CCondicionEnte* orden) {
        // An order finds its troop in the world by handle, so the handle has to be set first. When
        // the order gives nothing, the record returned is not a new one; tests that expect this
        // compare NumOrdenes before and after instead of reading it.
        orden->PonerIdTropa(tropa->DarHandle());
        orden->Aplicar(&mundo);
        return tropa->DarControl().DarUltimaOrden();
    }
    // The count grows over the whole test because the cases share one troop, so most checks
    // compare it with a value taken just before.
    int32_t NumOrdenes() const { return tropa->DarControl().DarNumOrdenes(); }

    // Members are destroyed in reverse order of declaration. The unit types, declared first,
    // therefore outlast the world, and the village and garrison further down go before it.
    CDefinicionesTropaPrueba definiciones;
    CMundo mundo;
    // A reference into mundo, which must be declared above it.
    CMapaLogico& mapa = mundo.DarMapa();
    CDefFormacion estandar;
    TDefUnidad* soldado = nullptr;
    TDefUnidad* centurion = nullptr;
    std::vector<CTropa*> tropas;
    CTropa* tropa = nullptr;
    CTropa* otra = nullptr;
    CPueblo pueblo;
    CGuarnicion guarnicion;
    // The process id in the name keeps test processes that run at the same time from writing to
    // one another's file.
    std::string rutaFichero = (std::filesystem::temp_directory_path() /
                        ("varnholt_orden_inicial_" + std::to_string(::getpid()) + ".mss"))
                           .string();
};

// Seven lines give six points, since *OTRA is skipped. The first, (3.5, 2.5), falls in the section
// from x = 2 to 6 and takes 31; the second takes 40. The third is the same spot with flag 0 and
// keeps -1. Asking for a wall where no section lies, or leaving the flag out, still gives a point,
// with -1. The middle number, the height, is not kept.
TEST_F(CondicionEnteTest, PointsTakeTheGateThenThePlainSectionUnderThemWhenAskedTo) {
    OrdenPtr orden = Leer(
        "*ORDEN_PATRULLAR\r\n{\r\n"
        "*POSICION 3.5 9 2.5 1\r\n"   // the plain section
        "*POSICION 7.5 0 2.5 1\r\n"   // the gate section
        "*POSICION 3.5 0 2.5 0\r\n"   // not asked
        "*OTRA 1 2\r\n"               // not a point
        "*POSICION 0.5 0 1.5 1\r\n"   // a wall cell of no section
        "*POSICION 8 0 4 1\r\n"       // no wall
        "*POSICION 1 0 1\r\n"         // no flag
        "}");
    auto* patrulla = Como<COrdenInicialPatrullar>(orden);
    ASSERT_NE(patrulla, nullptr);
    const struct {
        float x, z;
        int32_t idMuralla;
    } esperados[] = {{3.5f, 2.5f, kIdMuralla}, {7.5f, 2.5f, kIdPuerta}, {3.5f, 2.5f, -1},
                     {0.5f, 1.5f, -1},         {8.0f, 4.0f, -1},        {1.0f, 1.0f, -1}};
    const CVectorDinamico<TPuntoOrdenInicial>& puntos = patrulla->DarPuntos();
    // Fatal on purpose: the loop below uses the same index for both arrays.
    ASSERT_EQ(puntos.DarNumElementos(), int(std::size(esperados)));
    for (int i = 0; i < puntos.DarNumElementos(); i++) {
        EXPECT_EQ(puntos[i].x, esperados[i].x) << i;
        EXPECT_EQ(puntos[i].z, esperados[i].z) << i;
        EXPECT_EQ(puntos[i].idMuralla, esperados[i].idMuralla) << i;
    }
}

// Besides the values, every call of Leer checks that the reader is left at the keyword after the
// record, so this test also covers orders that take no value at all.
TEST_F(CondicionEnteTest, EachKindReadsItsValuesFromTheTroopBlock) {
    OrdenPtr ruta = Leer("*ORDEN_RUTA\r\n{\r\n*POSICION 1 0 2 0\r\n*ACTITUD_DEFENSIVA\r\n}");
    ASSERT_NE(Como<COrdenInicialRuta>(ruta), nullptr);
    EXPECT_EQ(Como<COrdenInicialRuta>(ruta)->DarModo(), uint32_t(OPCION_DEFENSIVA));
    EXPECT_EQ(Como<COrdenInicialRuta>(ruta)->DarPuntos().DarNumElementos(), 1);

    // With no attitude in the block the route stays offensive, the mode that Init sets.
    OrdenPtr sinActitud = Leer("*ORDEN_RUTA\r\n{\r\n*POSICION 1 0 2 0\r\n}");
    ASSERT_NE(Como<COrdenInicialRuta>(sinActitud), nullptr);
    EXPECT_EQ(Como<COrdenInicialRuta>(sinActitud)->DarModo(), uint32_t(OPCION_OFENSIVA));

    // Two attitudes in one block: the later one wins. The block also shows that a route without
    // points can be read.
    OrdenPtr agresiva = Leer(
        "*ORDEN_RUTA\r\n{\r\n*ACTITUD_DEFENSIVA\r\n*ACTITUD_AGRESIVA\r\n}");
    ASSERT_NE(Como<COrdenInicialRuta>(agresiva), nullptr);
    EXPECT_EQ(Como<COrdenInicialRuta>(agresiva)->DarModo(), uint32_t(OPCION_OFENSIVA));

    // The quotes let a name contain spaces and are not part of what is stored.
    OrdenPtr proteger = Leer("*ORDEN_PROTEGER_TROPA \"Jefe del castro\"");
    ASSERT_NE(Como<COrdenInicialProtegerTropa>(proteger), nullptr);
    EXPECT_STREQ(Como<COrdenInicialProtegerTropa>(proteger)->DarNombre(), "Jefe del castro");

    OrdenPtr atacar = Leer("*ORDEN_ATACAR Catapulta");
    ASSERT_NE(Como<COrdenInicialAtacar>(atacar), nullptr);
    EXPECT_STREQ(Como<COrdenInicialAtacar>(atacar)->DarNombre(), "Catapulta");

    OrdenPtr zona = Leer("*ORDEN_PROTEGER_ZONA 47 2 41");
    ASSERT_NE(Como<COrdenInicialProtegerZona>(zona), nullptr);
    const TVector3 punto = Como<COrdenInicialProtegerZona>(zona)->DarPunto();
    EXPECT_EQ(punto.x, 47.0f);
    EXPECT_EQ(punto.y, 2.0f);
    EXPECT_EQ(punto.z, 41.0f);

    EXPECT_NE(Como<COrdenInicialActitudAgresiva>(Leer("*ORDEN_ACTITUD_AGRESIVA")), nullptr);
    EXPECT_NE(Como<COrdenInicialActitudAgresiva>(Leer("*ORDEN_ACTITUD_AGRESIVA 1 2 3")), nullptr)
        << "values it does not take are skipped";

    OrdenPtr meter = Leer("*ORDEN_METER_ESTRUCTURA Aldea");
    ASSERT_NE(Como<COrdenInicialMeterEstructura>(meter), nullptr);
    EXPECT_STREQ(Como<COrdenInicialMeterEstructura>(meter)->DarNombreEstructura(), "Aldea");
}

// The first point becomes the patrol order itself, and a further point becomes a route point order
// after it.
TEST_F(CondicionEnteTest, APatrolStartsAtItsFirstPointWalkingAndAddsTheOthers) {
    COrdenInicialPatrullar patrulla;
    ASSERT_EQ(patrulla.Init(), 0);
    ASSERT_EQ(patrulla.AnyadirPunto({3.0f, 4.0f, kIdMuralla}), 0);
    // The troop runs beforehand, so the check below shows that the patrol itself brings it back to
    // a walk.
    tropa->PonerCorrer(true);
    const TOrdenTropa& primera = Aplicar(&patrulla);
    EXPECT_EQ(NumOrdenes(), 1) << "a single point gives the patrol alone";
    EXPECT_EQ(primera.codigo, OT_PATRULLAR);
    EXPECT_EQ(primera.x, 3.0f);
    EXPECT_EQ(primera.z, 4.0f);
    EXPECT_EQ(primera.valor, kIdMuralla);
    EXPECT_FALSE(tropa->EstaCorriendo());

    // The same order is applied again, now with two points, and starts over from the first: one
    // order from before, plus a patrol and a route point, makes three.
    ASSERT_EQ(patrulla.AnyadirPunto({6.0f, 7.0f, -1}), 0);
    const TOrdenTropa& ultima = Aplicar(&patrulla);
    EXPECT_EQ(NumOrdenes(), 3);
    EXPECT_EQ(ultima.codigo, OT_PUNTO_RUTA);
    EXPECT_EQ(ultima.x, 6.0f);
    EXPECT_EQ(ultima.z, 7.0f);
}

TEST_F(CondicionEnteTest, ARouteMovesWithItsAttitude) {
    struct TCaso {
        uint32_t modo;  // 0: the block named none
        uint32_t actitud;
    };
    // The offensive case comes first on the same troop. The defensive one must therefore also
    // clear the offensive flag, or the masked comparison would find both.
    for (const TCaso& caso : {TCaso{0, CEREBRO_OFENSIVO}, TCaso{OPCION_DEFENSIVA,
                                                                  CEREBRO_DEFENSIVO}}) {
        // Here the brace stands on the keyword's own line, while the other tests put it on the
        // next one; the reader has to take both.
        OrdenPtr ruta = Leer(caso.modo == OPCION_DEFENSIVA
                                 ? "*ORDEN_RUTA {\r\n*POSICION 9 0 8 0\r\n*ACTITUD_DEFENSIVA\r\n}"
                                 : "*ORDEN_RUTA {\r\n*POSICION 9 0 8 0\r\n}");
        ASSERT_NE(ruta, nullptr);
        const TOrdenTropa& orden = Aplicar(ruta.get());
        EXPECT_EQ(orden.codigo, OT_MOVER);
        EXPECT_EQ(orden.x, 9.0f);
        EXPECT_EQ(orden.z, 8.0f);
        EXPECT_EQ(tropa->DarCerebro()->DarFlags() & (CEREBRO_OFENSIVO | CEREBRO_DEFENSIVO),
                  caso.actitud);
    }
}

TEST_F(CondicionEnteTest, NamedTargetsMustBeTroops) {
    struct TCaso {
        const char* palabra;
        const char* nombre;
        int32_t codigo;  // 0: no order
    };
    // The rows with code 0 fail for different reasons: Aldea is a village, Nadie names nothing,
    // otra differs from Otra in its first letter, so names are matched by case, and the last name
    // is empty.
    const TCaso casos[] = {
        {"*ORDEN_PROTEGER_TROPA", "Otra", OT_PROTEGER_TROPA},
        {"*ORDEN_ATACAR", "Otra", OT_ATACAR},
        {"*ORDEN_PROTEGER_TROPA", "Aldea", 0},
        {"*ORDEN_ATACAR", "Aldea", 0},
        {"*ORDEN_ATACAR", "Nadie", 0},
        {"*ORDEN_ATACAR", "otra", 0},
        {"*ORDEN_ATACAR", "", 0},
    };
    CCivilizacion propia;
    ASSERT_EQ(propia.Init(&mundo), 0);
    tropa->PonerCivilizacion(&propia);
    for (const TCaso& caso : casos) {
        OrdenPtr orden(CrearOrdenInicialTropa(caso.palabra));
        // Both kinds share the base that holds the name, so one cast serves the whole table.
        auto* nombrada = dynamic_cast<COrdenInicialNombre*>(orden.get());
        ASSERT_NE(nombrada, nullptr) << caso.palabra;
        ASSERT_EQ(nombrada->PonerNombre(caso.nombre), 0);
        // Clears the pace left by an attack in an earlier row, which would otherwise spoil the
        // check on running.
        tropa->PonerCorrer(false);
        // A troop protects only its own side or an ally, and attacks only others.
        otra->PonerCivilizacion(caso.codigo == OT_PROTEGER_TROPA ? &propia : nullptr);
        const int32_t antes = NumOrdenes();
        const TOrdenTropa& dada = Aplicar(orden.get());
        const std::string etiqueta = std::string(caso.palabra) + " " + caso.nombre;
        // No new record exists in this case, so there is nothing further to compare.
        if (caso.codigo == 0) {
            EXPECT_EQ(NumOrdenes(), antes) << etiqueta;
            continue;
        }
        EXPECT_EQ(NumOrdenes(), antes + 1) << etiqueta;
        EXPECT_EQ(dada.codigo, caso.codigo) << etiqueta;
        EXPECT_EQ(dada.valor, otra->DarHandle()) << etiqueta;
        EXPECT_EQ(tropa->EstaCorriendo(), caso.codigo == OT_ATACAR) << "an attack runs";
    }
    // The side is a local object that ends with this test, before TearDown deletes the troops, so
    // they must not keep its address.
    otra->PonerCivilizacion(nullptr);
    tropa->PonerCivilizacion(nullptr);
}

TEST_F(CondicionEnteTest, AZoneIsProtectedAndTheAttitudeTurnsOffensive) {
    COrdenInicialProtegerZona zona;
    ASSERT_EQ(zona.Init(), 0);
    // The point lies outside the 12 x 6 map, and the order still carries its x and z unchanged.
    zona.PonerPunto(CrearVector3(47.0f, 2.0f, 41.0f));
    const TOrdenTropa& orden = Aplicar(&zona);
    EXPECT_EQ(orden.codigo, OT_PROTEGER_ZONA);
    EXPECT_EQ(orden.x, 47.0f);
    EXPECT_EQ(orden.z, 41.0f);

    // The attitude goes straight to the troop's brain flags and not through its controller, which
    // is why the number of orders stays the same.
    COrdenInicialActitudAgresiva actitud;
    ASSERT_EQ(actitud.Init(), 0);
    const int32_t antes = NumOrdenes();
    Aplicar(&actitud);
    EXPECT_EQ(tropa->DarCerebro()->DarFlags() & (CEREBRO_OFENSIVO | CEREBRO_DEFENSIVO),
              uint32_t(CEREBRO_OFENSIVO));
    EXPECT_EQ(NumOrdenes(), antes) << "an attitude is no order";
}

// A troop without a centurion enters the village with no further condition. Once it has one, the
// village must be linked to a garrison. A name that belongs to a troop, or an empty one, gives no
// order.
TEST_F(CondicionEnteTest, ACenturionGoesIntoAVillageOnlyWhenItKnowsTheGarrison) {
    COrdenInicialMeterEstructura meter;
    ASSERT_EQ(meter.Init(), 0);
    struct TCaso {
        const char* etiqueta;
        const char* nombre;
        bool conCenturion;
        bool conGuarnicion;
        bool entra;
    };
    const TCaso casos[] = {
        {"no centurion, no garrison", "Aldea", false, false, true},
        {"centurion, no garrison", "Aldea", true, false, false},
        {"centurion and garrison", "Aldea", true, true, true},
        {"a troop's name", "Otra", false, false, false},
        {"no name", "", false, false, false},
    };
    for (const TCaso& caso : casos) {
        // The centurion is added once and stays in the troop for the later rows, so the row that
        // needs a troop without one has to come first.
        if (caso.conCenturion && tropa->DarIdCenturion() == -1) {
            auto* unidad = new CUnidad;
            ASSERT_EQ(unidad->Init(&mundo), 0);
            unidad->PonerDefUnidad(centurion);
            ASSERT_TRUE(tropa->AnyadirUnidad(unidad));
            ASSERT_NE(tropa->DarIdCenturion(), -1);
        }
        // -1 removes the link that an earlier row may have made.
        pueblo.PonerIdEnlazada(caso.conGuarnicion ? guarnicion.DarHandle() : -1);
        meter.PonerNombreEstructura(caso.nombre);
        const int32_t antes = NumOrdenes();
        const TOrdenTropa& orden = Aplicar(&meter);
        EXPECT_EQ(NumOrdenes() - antes, caso.entra ? 1 : 0) << caso.etiqueta;
        if (caso.entra) {
            EXPECT_EQ(orden.codigo, OT_ENTRAR_ESTRUCTURA) << caso.etiqueta;
            EXPECT_EQ(orden.valor, pueblo.DarHandle()) << caso.etiqueta;
        }
    }
}

TEST_F(CondicionEnteTest, AnOrderWhoseTroopIsGoneOrNoTroopGivesNothing) {
    COrdenInicialProtegerZona zona;
    ASSERT_EQ(zona.Init(), 0);
    const int32_t idSoldado = tropa->DarUnidad(0)->DarHandle();
    // Ids that lead to no troop: none at all, a village, a soldier and a handle far beyond those
    // in use. The order must check what kind of object it finds and not merely that it finds one.
    for (int32_t id : {int32_t(-1), pueblo.DarHandle(), idSoldado, otra->DarHandle() + 1000}) {
        zona.PonerIdTropa(id);
        zona.Aplicar(&mundo);
    }
    // A null world is accepted as well and does nothing.
    zona.Aplicar(nullptr);
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), 0);
    EXPECT_EQ(otra->DarControl().DarNumOrdenes(), 0);
}

}  // namespace
