// The troop's order checks, the restrictions they ask, what a refused or stale order leaves,
// building at a point, wall abilities, and a lone centurion's training queue with its save.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Texto.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefArma.h"
#include "defs/DefEstructura.h"
#include "defs/DefHabilidad.h"
#include "defs/DefProyectil.h"
#include "defs/DefRaza.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/FormaColocacion.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "movement/Proyectil.h"
#include "structures/Pueblo.h"
#include "tests/base/PasoArchivo.h"
#include "tests/movement/MurallaPrueba.h"
#include "tests/troops/FormacionTropaPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "troops/ControlTropa.h"
#include "troops/RestriccionesCivilizacion.h"
#include "world/ContextoSerializacion.h"
#include "world/NombresInternos.h"

namespace {

// The player order code of a wall ability, as restrictions name it.
constexpr int32_t kOrdenHabilidadMuralla = 50;

// A net of the definition, as a thrown one lies over the troop it caught.
class CRedPrueba : public CProyectil {
public:
    explicit CRedPrueba(const TDefProyectil* definicion) { PonerDefinicion(definicion); }
};

// Fixture for orders given to troops in a small world. The unit types pesado and jefe and the
// formation filas are definitions shared by the troops of a test, so a table test that changes
// them has to put them back between its cases. Orders are judged from outside: by what a check
// answers, by how many orders the troop's controller holds and by the last record it took.
class OrdenesTropaTest : public FormacionTropaPrueba {
protected:
    void SetUp() override {
        FormacionTropaPrueba::SetUp();
        pesado = CDefinicionesTropaPrueba::Unidad("PESADO", "INFANTERIA_PESADA", -1, "CUADRO");
        pesado->formacionEstandar = &filas;
        // With a minimum of 10, a split needs ten soldiers for each of two parts. The troops of 19
        // and 21 in the tests lie on either side of that.
        pesado->minDivision = 10;
        jefe = CDefinicionesTropaPrueba::Unidad("JEFE", "CENTURION", UNIDAD_CENTURION, "CUADRO");
        jefe->formacionEstandar = &filas;
        filas.maximoUnidades = 40;
        filas.flags |= FLAG_CORRER;
        red.tipo = TIPO_RED;
        agresiva.flagsTipo = FLAG_AGRESIVIDAD;
    }
    void TearDown() override {
        FormacionTropaPrueba::TearDown();
        std::error_code error;
        // The form with an error_code does not throw, so tests that never wrote the file end
        // quietly too.
        std::filesystem::remove(ruta, error);
    }

    // A troop of the type with n soldiers of that same type.
    CTropa* TropaPropia(const char* tipo, int32_t n, float x = 10.0f, float z = 10.0f) {
        auto* tropa = new CTropa;
        // The troop is listed in tropas before Init, so the fixture knows it even when a later
        // expectation fails. A test that deletes a troop itself has to take it out of this list
        // first.
        tropas.push_back(tropa);
        EXPECT_EQ(tropa->Init(0.0f, tipo, CrearVector3(x, 0.0f, z), &mundo.DarMapa(), &mundo), 0);
        for (int32_t i = 0; i < n; i++) {
            auto* unidad = new CUnidad;
            EXPECT_EQ(unidad->Init(tipo, CrearVector3(x, 0.0f, z), 0.0f, &mundo), 0);
            unidad->PonerVida(10);
            EXPECT_TRUE(tropa->AnyadirUnidad(unidad));
        }
        // Rows and places come after the last soldier has joined, so that they are worked out for
        // the whole troop.
        tropa->CrearFilas(&filas);
        tropa->AsignarPuestos();
        return tropa;
    }
    // A lone centurion of a civilization.
    CTropa* Centurion(CCivilizacion* civilizacion) {
        CTropa* tropa = TropaPropia("JEFE", 1);
        tropa->PonerCivilizacion(civilizacion);
        return tropa;
    }
    CCivilizacion* Iniciada(int32_t jugador) {
        CCivilizacion* civilizacion = Civilizacion(jugador, false);
        EXPECT_EQ(civilizacion->Init(&mundo), 0);
        // Set after Init, so the number asked for holds whatever Init does to it.
        civilizacion->PonerJugador(jugador);
        return civilizacion;
    }

    // A net thrown over the troop: it holds the troop until it is taken off.
    void Atrapar(CTropa* tropa) {
        tropa->PonerProyectil(new CRedPrueba(&red));
    }
    // Every cell of the map flat and buildable.
    void TerrenoConstruible() {
        constexpr uint32_t kLibre = FLAG_CONSTRUIBLE | FLAG_PLANO;
        for (int z = 0; z < 20; z++) {
            for (int x = 0; x < 20; x++) {
                // PonerCasilla takes the row z before the column x. Both words of the cell are
                // replaced, so this also wipes out terrain or blocked ground that a test had put
                // there.
                mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{kLibre, kLibre}});
            }
        }
    }
    // The troop's queue written to the test's file, then read back into the other one.
    int PasarCola(CTropa* guardada, CTropa* leida) {
        auto pasar = [&](CTropa* tropa, bool escribir) {
            return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
                // Each pass has a context of its own, so the read cannot lean on anything
                // remembered from the write.
                CContextoSerializacion contexto;
                return tropa->SerializarColaEntrenamiento(archivo, &contexto);
            });
        };
        const int escrito = pasar(guardada, true);
        // A failed write is returned at once and the second troop is not touched. A result other
        // than 0 can therefore come from either pass.
        return escrito != 0 ? escrito : pasar(leida, false);
    }

    TDefUnidad* pesado = nullptr;
    TDefUnidad* jefe = nullptr;
    TDefProyectil red;
    TDefHabilidad agresiva;
    // The process id in the name keeps two test runs at the same time from writing to one file.
    std::string ruta = (std::filesystem::temp_directory_path() /
                        ("varnholt_ordenes_" + std::to_string(::getpid()) + ".sav"))
                           .string();
};

// Gives one cell a terrain type. The type is packed into a word that starts at 0, so flags the
// cell had in that word are lost. Callers pass x and then z, while the map wants z first.
void PonerTerreno(CMundo* mundo, int x, int z, uint32_t terreno) {
    TCasillaLogica casilla;
    casilla.palabra[0] = PonerTipoTerreno(0, terreno);
    mundo->DarMapa().PonerCasilla(z, x, casilla);
}

// Each case builds its troops when the loop calls its function, not while the table is made. The
// loop first clears the shared flags, weapon and terrain, and the case then sets just what it
// needs, so the order of the cases does not matter.
TEST_F(OrdenesTropaTest, ChecksAnswerAsTheTroopStands) {
    struct Caso {
        std::string que;
        std::function<bool()> prueba;
        bool esperado;
    };
    CDefFormacion* f = &filas;
    TDefArma espada;
    espada.rangoMin = 2.0f;
    const Caso casos[] = {
        {"a lone centurion takes no light transformation",
         [&] { return TropaPropia("JEFE", 1)->PuedeTransformarALigera(false); }, false},
        {"a lone centurion takes no centurion transformation",
         [&] { return TropaPropia("JEFE", 1)->PuedeTransformarACenturion(false); }, false},
        {"a heavy troop may become light infantry",
         [&] { return TropaPropia("PESADO", 6)->PuedeTransformarALigera(false); }, true},
        {"not in a closed forest",
         [&] {
             // Cell 10, 10 is the one under a troop made at the default point 10.0, 10.0. The same
             // heavy troop passes the check in the case before, so the terrain alone makes the
             // difference.
             PonerTerreno(&mundo, 10, 10, BOSQUE_CERRADO);
             return TropaPropia("PESADO", 6)->PuedeTransformarALigera(false);
         },
         false},
        {"nor a centurion there",
         [&] {
             PonerTerreno(&mundo, 10, 10, BOSQUE_CERRADO);
             return TropaPropia("PESADO", 6)->PuedeTransformarACenturion(false);
         },
         false},
        {"outside the map the cell is not asked",
         [&] { return TropaPropia("PESADO", 6, -5.0f, 30.0f)->PuedeTransformarALigera(false); },
         true},
        {"21 soldiers split with a minimum of 10",
         [&] { return TropaPropia("PESADO", 21)->PuedeSepararse(1, false); }, true},
        {"19 soldiers do not", [&] { return TropaPropia("PESADO", 19)->PuedeSepararse(1, false); },
         false},
        {"nor 21 caught in a net",
         [&] {
             CTropa* tropa = TropaPropia("PESADO", 21);
             Atrapar(tropa);
             return tropa->PuedeSepararse(1, false);
         },
         false},
        {"a ram at its close weapon's minimum range",
         [&] {
             pesado->flags |= FLAG_PUEDE_EMBESTIR;
             f->armaCuerpoCuerpo = &espada;
             CTropa* ariete = TropaPropia("PESADO", 4);
             ariete->PonerCivilizacion(Iniciada(1));
             // The troops stand at x 10 and x 12, exactly 2.0 apart, which equals rangoMin. The
             // attack is refused, so the limit itself still counts as too close; at 12.01 in the
             // next case it is allowed.
             CTropa* blanco = Tropa(4, f, 12.0f, 10.0f);
             blanco->PonerCivilizacion(Iniciada(2));
             return ariete->PuedeAtacar(blanco);
         },
         false},
        {"a ram just beyond it",
         [&] {
             pesado->flags |= FLAG_PUEDE_EMBESTIR;
             f->armaCuerpoCuerpo = &espada;
             CTropa* ariete = TropaPropia("PESADO", 4);
             ariete->PonerCivilizacion(Iniciada(1));
             CTropa* blanco = Tropa(4, f, 12.01f, 10.0f);
             blanco->PonerCivilizacion(Iniciada(2));
             return ariete->PuedeAtacar(blanco);
         },
         true},
        {"a machine whose crew is gone",
         [&] {
             CTropa* atacante = TropaPropia("PESADO", 4);
             atacante->PonerCivilizacion(Iniciada(1));
             CTropa* maquina = Tropa(1, f, 4.0f, 4.0f);
             // The troop's first unit becomes the machine, so in a troop of one nobody is left to
             // work it. With two units, as in the next case, one soldier remains as crew and the
             // troop can be attacked.
             maquina->PonerIdMaquina(maquina->DarUnidad(0)->DarHandle());
             maquina->PonerCivilizacion(Iniciada(2));
             return atacante->PuedeAtacar(maquina);
         },
         false},
        {"a machine with its crew",
         [&] {
             CTropa* atacante = TropaPropia("PESADO", 4);
             atacante->PonerCivilizacion(Iniciada(1));
             CTropa* maquina = Tropa(2, f, 4.0f, 4.0f);
             maquina->PonerIdMaquina(maquina->DarUnidad(0)->DarHandle());
             maquina->PonerCivilizacion(Iniciada(2));
             return atacante->PuedeAtacar(maquina);
         },
         true},
        {"an assault troop patrols to no wall",
         [&] {
             pesado->flags |= FLAG_PUEDE_ASALTAR;
             // The last argument names a wall, here 3; the next case passes -1 for a point on no
             // wall.
             return TropaPropia("PESADO", 4)->PuedePatrullar(CrearVector2D(5, 5), 3);
         },
         false},
        {"a troop patrols to open ground",
         [&] { return TropaPropia("PESADO", 4)->PuedePatrullar(CrearVector2D(5, 5), -1); },
         true},
        {"an assault troop that takes no orders is asked the point only",
         [&] {
             pesado->flags |= FLAG_PUEDE_ASALTAR;
             CTropa* tropa = TropaPropia("PESADO", 4);
             // Without the net this same call answers false, as two cases above. With it the wall
             // part of the check is skipped and only the point counts, so the answer turns to
             // true.
             Atrapar(tropa);
             return tropa->PuedePatrullar(CrearVector2D(5, 5), 3);
         },
         true},
        {"an always aggressive type takes no defensive attitude",
         [&] {
             pesado->flags |= FLAG_SIEMPRE_AGRESIVO;
             return TropaPropia("PESADO", 4)->PuedePonerActitud(true);
         },
         false},
        {"but the offensive one",
         [&] {
             pesado->flags |= FLAG_SIEMPRE_AGRESIVO;
             return TropaPropia("PESADO", 4)->PuedePonerActitud(false);
         },
         true},
        {"no defensive attitude while an effect makes the troop aggressive",
         [&] {
             CTropa* tropa = TropaPropia("PESADO", 4);
             // The type's own flags are clear in this case, so the refusal can only come from the
             // active ability, whose definition has FLAG_AGRESIVIDAD.
             tropa->ActivarHabilidad(&agresiva, nullptr);
             return tropa->PuedePonerActitud(true);
         },
         false},
        {"the offensive one even then",
         [&] {
             CTropa* tropa = TropaPropia("PESADO", 4);
             tropa->ActivarHabilidad(&agresiva, nullptr);
             return tropa->PuedePonerActitud(false);
         },
         true},
    };
    for (const Caso& caso : casos) {
        // The cases write to definitions and a map cell that outlive them, so these are put back
        // before each one. Clearing the weapon matters twice: espada is a local of this test, and
        // since the cases after the two rams leave the weapon null, filas does not end up pointing
        // at it when the test is over.
        pesado->flags = 0;
        filas.armaCuerpoCuerpo = nullptr;
        PonerTerreno(&mundo, 10, 10, 0);
        EXPECT_EQ(caso.prueba(), caso.esperado) << caso.que;
    }
}

// Each check is asked twice of the same troop, before and after the restriction is added. The
// first answer has to be true, which proves that the flags, the size and the limits allow the
// action and that the later refusal comes from the restriction alone.
TEST_F(OrdenesTropaTest, ACivilizationRestrictionRefusesEachCheckThatAsksItsCode) {
    struct Caso {
        int32_t codigo;
        bool deTipo;  // the restriction names the troop's type
        std::function<bool(CTropa*)> prueba;
    };
    // A garrison is built for a structure, by a civilization whose race names one.
    TDefRaza* raza = CDefinicionesTropaPrueba::Raza("Galos", pesado);
    CopiarTextoCortado(raza->guarnicion, sizeof raza->guarnicion, "FUERTE");
    auto* definicion = CrearDefinicion<TDefEstructura>();
    ASSERT_EQ(definicion->PonerValoresPorDefecto(), 0);
    CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, "CASA");
    definicion->tipo = InternarNombre("ATACABLE");
    // The definition has to be complete and in the global list before the structure's Init, which
    // is given only the name CASA to find it by.
    DarListaDefEstructuras()->Anyadir(definicion);
    auto* casa = new CEstructura;
    ASSERT_EQ(casa->Init(CrearVector3(15.0f, 0.0f, 15.0f), 0.0f, "CASA", "Casa", &mundo, false), 0);
    // The structure joins the map before its handle is used, as the garrison check receives a
    // handle and not a pointer. The returned id is above 0 on success.
    ASSERT_GT(mundo.DarMapa().AnyadirEstructuraPropia(casa), 0);
    const Caso casos[] = {
        {ORDEN_TRANSFORMAR_A_LIGERA_RESTRINGIDA, true,
         [](CTropa* t) { return t->PuedeTransformarALigera(false); }},
        {ORDEN_TRANSFORMAR_A_CENTURION_RESTRINGIDA, true,
         [](CTropa* t) { return t->PuedeTransformarACenturion(false); }},
        {ORDEN_ROMPER_TROPA_RESTRINGIDA, false,
         [](CTropa* t) { return t->PuedeSepararse(1, false); }},
        {ORDEN_UNIR_TROPAS_RESTRINGIDA, true,
         [](CTropa* t) { return t->PuedeUnirTropas(ORDEN_UNIR_TROPAS_RESTRINGIDA, nullptr); }},
        {ORDEN_DISTRIBUIR_TROPAS_RESTRINGIDA, true,
         [](CTropa* t) {
             // The same method serves joining and distributing, and the code passed in decides
             // which restriction is looked up. The two cases differ only in that code.
             return t->PuedeUnirTropas(ORDEN_DISTRIBUIR_TROPAS_RESTRINGIDA, nullptr);
         }},
        {ORDEN_REPARAR_RESTRINGIDA, false, [](CTropa* t) { return t->PuedeReparar(nullptr); }},
        {ORDEN_CONSTRUIR, true, [](CTropa* t) { return t->PuedeConstruirTipo("PESADO"); }},
        {ORDEN_CONSTRUIR_GUARNICION_RESTRINGIDA, true,
         [&](CTropa* t) {
             // The race is set here and not in the loop, because only this check needs a
             // civilization whose race names a garrison.
             t->DarCivilizacion()->PonerRaza(raza);
             return t->PuedeConstruirGuarnicion(casa->DarHandle());
         }},
    };
    for (const Caso& caso : casos) {
        pesado->flags = FLAG_PUEDE_REPARAR | FLAG_PUEDE_CONSTRUIR;
        // A new civilization for each case starts with no restrictions, so one added for an
        // earlier case cannot refuse a later check.
        CCivilizacion* civilizacion = Iniciada(1);
        // Both limits are set high so that they are not what refuses a check.
        civilizacion->PonerLimitePCT(1000);
        civilizacion->PonerLimitePCU(100000);
        // 21 soldiers, because the split check needs two parts of at least 10; the other checks do
        // not depend on the number.
        CTropa* tropa = TropaPropia("PESADO", 21);
        tropa->PonerCivilizacion(civilizacion);
        EXPECT_TRUE(caso.prueba(tropa)) << caso.codigo << " without the restriction";
        // A restriction that names no type is added with a null one. The split and repair cases
        // use that form, the others name the troop's type.
        ASSERT_EQ(civilizacion->DarRestricciones()->Introducir(
                      caso.codigo, caso.deTipo ? pesado : nullptr, nullptr, nullptr),
                  0);
        EXPECT_FALSE(caso.prueba(tropa)) << caso.codigo << " restricted";
    }
}

// The flag for charging and the running option are both given, so the order would qualify for a
// charge if the target still existed. The id has to be looked up before anything else happens.
TEST_F(OrdenesTropaTest, AStaleAttackIdDoesNothingEvenForACharge) {
    pesado->flags = FLAG_PUEDE_REALIZAR_CARGA;
    CTropa* tropa = TropaPropia("PESADO", 4);
    CTropa* otra = Tropa(2, &filas, 4.0f, 4.0f);
    const int32_t id = otra->DarHandle();
    // Tropa put the new troop at the end of the list. It is taken out before the delete so that
    // the fixture keeps no pointer to a troop that is gone; its handle was read while it still
    // lived.
    tropas.pop_back();
    delete otra;
    const int32_t ordenes = tropa->DarControl().DarNumOrdenes();
    EXPECT_FALSE(tropa->OrdenAtacarPorId(id, OPCION_CORRER, 0));
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), ordenes);
}

TEST_F(OrdenesTropaTest, ARefusedOrderChangesNothingAndGuardingSetsRunningFromTheOptions) {
    CTropa* tropa = TropaPropia("PESADO", 4);
    const int32_t ordenes = tropa->DarControl().DarNumOrdenes();
    // A troop cannot guard itself. OPCION_CORRER is passed on purpose: the troop must not start
    // running for an order that was refused, so the check has to come before the running state is
    // set.
    EXPECT_FALSE(tropa->ProtegerTropa(tropa, OPCION_CORRER));
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), ordenes);
    EXPECT_FALSE(tropa->EstaCorriendo());

    ASSERT_TRUE(tropa->ProtegerZona(CrearVector3(4.0f, 0.0f, 4.0f), OPCION_CORRER));
    EXPECT_EQ(tropa->DarControl().DarUltimaOrden().codigo, OT_PROTEGER_ZONA);
    EXPECT_TRUE(tropa->EstaCorriendo());
    // The same zone again without the option. The running state follows the options of each order
    // and is switched off here, not left over from the one before.
    ASSERT_TRUE(tropa->ProtegerZona(CrearVector3(4.0f, 0.0f, 4.0f), 0));
    EXPECT_FALSE(tropa->EstaCorriendo());
}

TEST_F(OrdenesTropaTest, AMeadowIndexOutsideTheWorldsListDoesNothing) {
    CTropa* tropa = TropaPropia("PESADO", 4);
    const int32_t ordenes = tropa->DarControl().DarNumOrdenes();
    // No meadow is added in this test, so even index 0 is outside the list. Together with -1 and 7
    // this covers both ends of the range check.
    for (int32_t indice : {-1, 0, 7}) {
        EXPECT_FALSE(tropa->AtacarPradera(indice, CrearVector2D(3, 3), 0, 0)) << indice;
    }
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), ordenes);
}

// --- building at a point and wall abilities ---

// A site on flat buildable ground passes; a troop already at work sends its idle soldiers to
// build there as a troop of their own, while its workers stay at their work.
TEST_F(OrdenesTropaTest, ABusyBuilderSendsItsIdleSoldiersToTheNewSite) {
    TerrenoConstruible();
    // A troop walks to the site in a formation it can move in; the idle soldiers leave in the
    // type's standard one.
    filas.flags |= FLAG_MOVIBLE;
    pesado->formacionEstandar = BuscarDefFormacion("CUADRO");
    ASSERT_NE(pesado->formacionEstandar, nullptr);
    pesado->formacionEstandar->maximoUnidades = 40;
    CDefinicionesTropaPrueba::Unidad("CARRO", "CARRO", -1, "CUADRO");
    // The flags are assigned, not added, so building is the one ability this type has here.
    pesado->flags = FLAG_PUEDE_CONSTRUIR;
    CCivilizacion* civilizacion = Iniciada(1);
    civilizacion->PonerLimitePCT(1000);
    civilizacion->PonerLimitePCU(100000);
    CTropa* tropa = TropaPropia("PESADO", 21);
    tropa->PonerCivilizacion(civilizacion);
    const TVector2D sitio = CrearVector2D(5.5f, 5.5f);
    EXPECT_TRUE(tropa->PuedeColocarConstruccion("CARRO", sitio));
    // The site 5.5, 5.5 falls in cell 5, 5. With both words at 0 the cell is neither buildable nor
    // flat and the same site is refused; the whole ground is then restored for the order itself.
    mundo.DarMapa().PonerCasilla(5, 5, TCasillaLogica{{0, 0}});
    EXPECT_FALSE(tropa->PuedeColocarConstruccion("CARRO", sitio)) << "ground that takes nothing";
    TerrenoConstruible();

    // The building action puts its workers at the head of the list.
    tropa->PonerConstruccion(4711);
    // The first ten of the 21 are workers, which leaves 11 idle. Both parts then reach the minimum
    // of 10, so the troop can be split.
    for (int32_t i = 0; i < 10; i++) {
        tropa->DarUnidad(i)->PonerConstruyendo(true);
    }
    const int32_t tropas = civilizacion->DarTropas().DarNumElementos();
    tropa->OrdenConstruir("CARRO", sitio, 0.0f, 0);
    ASSERT_EQ(civilizacion->DarTropas().DarNumElementos(), tropas + 1);
    // The new troop is the last one in its civilization's list, so the tail gives it without a
    // search.
    const CTropa* nueva = civilizacion->DarTropas().DarCola()->elemento;
    EXPECT_EQ(nueva->DarUnidades().DarNumElementos(), 11);
    EXPECT_EQ(nueva->ContarUnidadesConstruyendo(), 0) << "only idle soldiers leave";
    EXPECT_EQ(nueva->DarControl().DarUltimaOrden().codigo, OT_CONSTRUIR);
    EXPECT_STREQ(nueva->DarControl().DarUltimaOrden().nombre, "CARRO");
    EXPECT_EQ(tropa->DarUnidades().DarNumElementos(), 10);
    EXPECT_EQ(tropa->ContarUnidadesConstruyendo(), 10);
    EXPECT_EQ(tropa->DarIdConstruccion(), 4711);
}

// A wall ability needs a wall section under the point, the ability's wall condition and no
// restriction on it; its record then carries the section and the ability's name.
TEST_F(OrdenesTropaTest, AWallAbilityGoesToTheSectionUnderThePoint) {
    auto* fortaleza = new CFortaleza;
    fortaleza->Init(&mundo.DarMapa(), 0, CrearVector2D(0, 0), CrearVector2D(20, 20));
    ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
    // Section number 3 covers 14 to 17 on both axes. The point 15.5, 15.5 lies inside it and 5.5,
    // 5.5 outside; the number comes back later in the record's valor.
    prueba::SeccionMuralla(fortaleza, &mundo.DarMapa(), 3, 14, 14, 17, 17);
    TDefHabilidad* escalar = CrearDefinicion<TDefHabilidad>();
    escalar->nombre = InternarNombre("HUMO_IMPACTO");
    escalar->condiciones = FLAG_CONDICION_TARGET_MURALLA;
    ASSERT_EQ(RegistrarDefHabilidad(escalar), 0);
    // The ability has to be registered and also listed by the unit type. Both are done once for
    // the whole table, so a refusal below comes from the point, the condition or the restriction.
    ASSERT_EQ(pesado->habilidades.Insertar(escalar->nombre, -1), 0);
    struct Caso {
        std::string que;
        TVector2D punto;
        uint32_t condiciones;
        bool restringida;
        bool enviada;
    };
    const Caso casos[] = {
        {"a point on the wall", {15.5f, 15.5f}, FLAG_CONDICION_TARGET_MURALLA, false, true},
        {"open ground", {5.5f, 5.5f}, FLAG_CONDICION_TARGET_MURALLA, false, false},
        {"an ability without the wall condition", {15.5f, 15.5f}, 0, false, false},
        {"a restricted ability", {15.5f, 15.5f}, FLAG_CONDICION_TARGET_MURALLA, true, false},
    };
    for (const Caso& caso : casos) {
        // The definition is shared by the cases, so its condition is written again for each one;
        // otherwise the case without the wall condition would spoil the restricted one after it.
        escalar->condiciones = caso.condiciones;
        CCivilizacion* civilizacion = Iniciada(1);
        if (caso.restringida) {
            // This restriction names both the unit type and the ability. It goes with the
            // civilization made for this case, so it holds for no other.
            ASSERT_EQ(civilizacion->DarRestricciones()->Introducir(
                          kOrdenHabilidadMuralla, pesado, nullptr, escalar),
                      0);
        }
        CTropa* tropa = TropaPropia("PESADO", 4);
        tropa->PonerCivilizacion(civilizacion);
        const int32_t ordenes = tropa->DarControl().DarNumOrdenes();
        (void)tropa->UsarHabilidadMuralla("HUMO_IMPACTO", caso.punto, 0);
        if (!caso.enviada) {
            // The return value is not used in this test. What counts is that the controller took
            // no new order.
            EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), ordenes) << caso.que;
            continue;
        }
        const TOrdenTropa& orden = tropa->DarControl().DarUltimaOrden();
        EXPECT_EQ(orden.codigo, OT_HABILIDAD_MURALLA) << caso.que;
        EXPECT_EQ(orden.valor, 3) << caso.que;
        EXPECT_STREQ(orden.nombre, "HUMO_IMPACTO") << caso.que;
    }
}

// --- the training queue ---

TEST_F(OrdenesTropaTest, OnlyALoneCenturionQueuesAndAtMostSeven) {
    CCivilizacion* civilizacion = Iniciada(1);
    CTropa* llena = TropaPropia("PESADO", 3);
    llena->EncolarEntrenamiento("PESADO");
    // The call gives no result, so a refusal shows only in the number of entries.
    EXPECT_EQ(llena->DarNumEntradasCola(), 0) << "without centurion";

    CTropa* solo = Centurion(civilizacion);
    // The queue is filled to six first, to look at the limit from both sides: with six entries one
    // more is allowed, with seven none, and an eighth call leaves the count at 7.
    for (int i = 0; i < 6; i++) {
        solo->EncolarEntrenamiento("PESADO");
    }
    EXPECT_TRUE(solo->PuedeEncolarEntrenamiento("PESADO")) << "six allow a seventh";
    solo->EncolarEntrenamiento("PESADO");
    EXPECT_FALSE(solo->PuedeEncolarEntrenamiento("PESADO")) << "seven refuse an eighth";
    solo->EncolarEntrenamiento("PESADO");
    EXPECT_EQ(solo->DarNumEntradasCola(), 7);
    ASSERT_NE(solo->DarEntradaCola(kBaseNumeroColaTropa), nullptr);
    // A new entry starts with valor1 at -1 and valor2 at 0. The tests below rely on this to tell
    // an untouched entry from one that was given values.
    EXPECT_EQ(solo->DarEntradaCola(kBaseNumeroColaTropa)->valor1, -1);
    EXPECT_EQ(solo->DarEntradaCola(kBaseNumeroColaTropa)->valor2, 0);

    CTropa* conTropa = TropaPropia("JEFE", 1);
    // One more soldier is enough: the centurion is no longer alone and his queue takes nothing.
    Soldado(conTropa, CrearVector2D(10, 10));
    conTropa->EncolarEntrenamiento("PESADO");
    EXPECT_EQ(conTropa->DarNumEntradasCola(), 0) << "a centurion with soldiers";

    // This part comes last because the restriction stays on the civilization that solo shares. It
    // names one type, so SOLDADO can still be queued by the same centurion.
    CTropa* vetado = Centurion(civilizacion);
    ASSERT_EQ(
        civilizacion->DarRestricciones()->Introducir(ORDEN_ENTRENAR_TROPAS, pesado, nullptr, nullptr),
        0);
    vetado->EncolarEntrenamiento("PESADO");
    EXPECT_EQ(vetado->DarNumEntradasCola(), 0) << "a restricted type";
    vetado->EncolarEntrenamiento("SOLDADO");
    EXPECT_EQ(vetado->DarNumEntradasCola(), 1);
}

// An entry's number is 8192 plus its present place in the queue, so numbers shift when an entry
// before them goes. A caller that keeps a number across a removal would reach another entry.
TEST_F(OrdenesTropaTest, EntriesAreRemovedByTheirNumberFrom8192) {
    CTropa* tropa = Centurion(Iniciada(1));
    for (const char* nombre : {"PESADO", "SOLDADO", "JEFE"}) {
        tropa->EncolarEntrenamiento(nombre);
    }
    struct Caso {
        int32_t numero;
        std::vector<std::string> quedan;
    };
    // The cases act on one queue in turn, so their order matters. 8199 is place 7 and names
    // nothing. 8193 takes out SOLDADO, and JEFE moves up from 8194 to 8193. 8192 then takes out
    // PESADO. 8191 lies below the first number and must not be taken as an entry.
    const Caso casos[] = {
        {8199, {"PESADO", "SOLDADO", "JEFE"}},
        {8193, {"PESADO", "JEFE"}},
        {8192, {"JEFE"}},
        {8191, {"JEFE"}},
    };
    for (const Caso& caso : casos) {
        tropa->Desencolar(caso.numero);
        std::vector<std::string> quedan;
        CIteradorLista<TEntradaColaTropa*> iterador;
        for (tropa->IniciarRecorridoCola(&iterador); !iterador.Terminado(); iterador.Siguiente()) {
            quedan.push_back(iterador.DarElemento()->tipo);
        }
        EXPECT_EQ(quedan, caso.quedan) << caso.numero;
    }
}

TEST_F(OrdenesTropaTest, ValuesGoToTheEntryOfTheirNumberOnly) {
    CTropa* tropa = Centurion(Iniciada(1));
    tropa->EncolarEntrenamiento("PESADO");
    tropa->EncolarEntrenamiento("SOLDADO");
    tropa->PonerDatosEntrada(8193, 4, 1);
    // Two entries have the numbers 8192 and 8193. 8195 names none, so the values are dropped: no
    // entry changes and none is created, as the null for 8194 confirms.
    tropa->PonerDatosEntrada(8195, 9, 1);
    EXPECT_EQ(tropa->DarEntradaCola(8192)->valor1, -1);
    EXPECT_EQ(tropa->DarEntradaCola(8193)->valor1, 4);
    EXPECT_EQ(tropa->DarEntradaCola(8193)->valor2, 1);
    EXPECT_EQ(tropa->DarEntradaCola(8194), nullptr);
}

// What each order leaves in the controller: no order at all when its check refuses, else the
// record it sends.
TEST_F(OrdenesTropaTest, OrdersSendTheirRecordOnlyWhenTheirCheckPasses) {
    struct Caso {
        std::string que;
        std::function<void(CTropa*, CTropa*)> orden;
        int32_t codigo;  // the record sent; -1 none
    };
    const Caso casos[] = {
        {"placing on a wall cell without a wall formation",
         [&](CTropa* t, CTropa*) {
             // Nothing puts this cell back, so 5, 5 stays a wall for the later cases. The next one
             // places its troop at 6.5, 6.5 for that reason, while the climb at the end goes to
             // the wall cell.
             PonerTerreno(&mundo, 5, 5, MURALLA);
             t->ColocarEnPunto(CrearVector2D(5.5f, 5.5f), 0);
         },
         -1},
        {"placing on open ground",
         [](CTropa* t, CTropa*) { t->ColocarEnPunto(CrearVector2D(6.5f, 6.5f), 0); }, OT_COLOCAR},
        {"a single carrier selection without a carrier",
         [](CTropa* t, CTropa*) { t->SeleccionSimpleContenedor(1); }, -1},
        {"a group carrier selection without a carrier",
         [](CTropa* t, CTropa*) { t->SeleccionGrupoContenedor(1); }, -1},
        {"building a name of nothing",
         [](CTropa* t, CTropa*) { t->OrdenConstruir("NADA", CrearVector2D(5, 5), 0.0f, 0); }, -1},
        {"going into the carrier of a troop that has none",
         [](CTropa* t, CTropa* otra) { t->EntrarContenedorDe(otra); }, -1},
        {"climbing a wall on foot",
         [](CTropa* t, CTropa*) { (void)t->OrdenSubirMuralla(CrearVector2D(5, 5), 3, false); },
         OT_SUBIR_MURALLA},
    };
    for (const Caso& caso : casos) {
        CTropa* tropa = TropaPropia("PESADO", 4);
        CTropa* otra = TropaPropia("PESADO", 4, 14.0f, 14.0f);
        const int32_t ordenes = tropa->DarControl().DarNumOrdenes();
        // The order count is read just before this call, since making the troops may already have
        // left orders in the controller.
        caso.orden(tropa, otra);
        if (caso.codigo < 0) {
            EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), ordenes) << caso.que;
            continue;
        }
        // More orders than before is enough here; the exact number is left open, as the last
        // record is what gets checked.
        ASSERT_GT(tropa->DarControl().DarNumOrdenes(), ordenes) << caso.que;
        EXPECT_EQ(tropa->DarControl().DarUltimaOrden().codigo, caso.codigo) << caso.que;
    }
}

TEST_F(OrdenesTropaTest, AWallClimbRecordCarriesTheWallAndItsAction) {
    CTropa* tropa = TropaPropia("PESADO", 4);
    (void)tropa->OrdenSubirMuralla(CrearVector2D(5, 5), 3, false);
    const TOrdenTropa& orden = tropa->DarControl().DarUltimaOrden();
    EXPECT_EQ(orden.codigo, OT_SUBIR_MURALLA);
    EXPECT_EQ(orden.valor, 3);
    // The record's action type is not the order code itself but that code plus 2, while valor
    // carries the wall's number.
    EXPECT_EQ(orden.tipoAccion, OT_SUBIR_MURALLA + 2);
}

// With the search a climber sent to a spot a machine already holds moves along the wall past it,
// by its own reach; without it the record keeps the point given.
TEST_F(OrdenesTropaTest, AWallClimbWithTheSearchMovesPastAMachineOnTheSpot) {
    auto* fortaleza = new CFortaleza;
    fortaleza->Init(&mundo.DarMapa(), 0, CrearVector2D(0, 0), CrearVector2D(20, 20));
    ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
    // An east-facing wall along z: a climber's spot lies 2 in front of the point given.
    CMuralla* muralla = prueba::SeccionMuralla(fortaleza, &mundo.DarMapa(), 3, 10, 2, 12, 18);
    // The orientation is set by hand after the section is made, because it decides on which side
    // of the wall the climber's spot lies.
    muralla->orientacion = 0.0f;
    TDefUnidad* escalador =
        CDefinicionesTropaPrueba::Unidad("ESCALADOR", "INFANTERIA_PESADA", -1, "CUADRO");
    escalador->formacionEstandar = &filas;
    // This radius is the climber's own reach of 1 along the wall. It sets both how near a machine
    // has to be to count and how far past it the point is moved.
    escalador->radioRodeoY = 1.0f;
    struct Caso {
        const char* que;
        bool maquina;
        bool buscar;
        float z;  // where the record's point ends
    };
    // The point 11, 10 gives the spot 9, 10. The machine stands at 9, 10.5, so it is 0.5 away,
    // less than 1.04. The new z is 10.5 + 1 + 0.2 = 11.7. Without the search, or with no machine
    // there, z stays 10.
    const Caso casos[] = {
        // 0.5 from the machine, inside 1 + 0.04: moved to the machine's z + 1 + 0.2.
        {"a machine on the spot, with the search", true, true, 11.7f},
        {"a machine on the spot, without the search", true, false, 10.0f},
        {"a free spot, with the search", false, true, 10.0f},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        // This troop stands on the same place in each case, and only its machine id differs. The
        // last case thus also shows that ordinary soldiers on the spot do not move the point.
        CTropa* ariete = TropaPropia("PESADO", 1, 9.0f, 10.5f);
        if (caso.maquina) {
            ariete->PonerIdMaquina(ariete->DarUnidad(0)->DarHandle());
        }
        CTropa* tropa = TropaPropia("ESCALADOR", 4, 5.0f, 10.0f);
        const int32_t ordenes = tropa->DarControl().DarNumOrdenes();
        (void)tropa->OrdenSubirMuralla(CrearVector2D(11.0f, 10.0f), 3, caso.buscar);
        ASSERT_GT(tropa->DarControl().DarNumOrdenes(), ordenes);
        const TOrdenTropa& orden = tropa->DarControl().DarUltimaOrden();
        EXPECT_EQ(orden.codigo, OT_SUBIR_MURALLA);
        EXPECT_EQ(orden.valor, 3);
        // The point moves along the wall, which runs along z, so x keeps the 11 it was given.
        EXPECT_NEAR(orden.x, 11.0f, 1e-5f);
        EXPECT_NEAR(orden.z, caso.z, 1e-5f);
        // The troops of earlier cases stay in the world. Without this reset, the machine of the
        // first two would still stand at 9, 10.5 in the last case and move a point that should be
        // free.
        ariete->PonerIdMaquina(-1);  // a plain troop never moves the point
    }
}

TEST_F(OrdenesTropaTest, JoiningAndTheAISallyStartTheirActions) {
    CTropa* tropa = TropaPropia("PESADO", 4);
    CTropa* otra = TropaPropia("PESADO", 4, 14.0f, 14.0f);
    CLista<int32_t> ids;
    // Troops to join are named by handle in the list, not by pointer.
    ASSERT_NE(ids.Anyadir(otra->DarHandle()), nullptr);
    ASSERT_TRUE(tropa->UnirTropas(&ids, ORDEN_UNIR_TROPAS_RESTRINGIDA));
    EXPECT_EQ(tropa->DarControl().DarTipoAccion(), ACCION_UNIR_TROPAS);

    CTropa* salida = TropaPropia("PESADO", 4, 4.0f, 4.0f);
    // Here one target troop is given and the second entity is null; the order is still accepted
    // and starts the sally.
    ASSERT_TRUE(salida->OrdenAccionPorEntidades(otra, nullptr));
    EXPECT_EQ(salida->DarControl().DarTipoAccion(), ACCION_SALIR_A_ATACAR);
}

TEST_F(OrdenesTropaTest, AFormationIsTakenByNameOnlyWhenListedAndNew) {
    CDefFormacion* suelta = BuscarDefFormacion("SUELTA");
    CDefFormacion* cuadro = BuscarDefFormacion("CUADRO");
    ASSERT_NE(suelta, nullptr);
    ASSERT_NE(cuadro, nullptr);
    suelta->maximoUnidades = 40;
    // A formation can be chosen only from the type's own list. filas is the standard formation the
    // troop starts in and is not added here, so being in use does not depend on being listed.
    ASSERT_NE(pesado->formaciones.Anyadir(suelta), nullptr);
    ASSERT_NE(pesado->formaciones.Anyadir(cuadro), nullptr);
    CTropa* tropa = TropaPropia("PESADO", 8);

    EXPECT_FALSE(tropa->OrdenFormacionPorNombre("NADA"));
    EXPECT_FALSE(tropa->PuedePonerFormacion(BuscarDefFormacion("DOTACION"))) << "not listed";
    EXPECT_EQ(tropa->DarFormacion(), &filas);

    // The name is given in small letters and still finds SUELTA, so the lookup ignores case. The
    // repeat below in capitals is refused because the troop already has that formation, not
    // because of the spelling.
    ASSERT_TRUE(tropa->OrdenFormacionPorNombre("suelta"));
    EXPECT_EQ(tropa->DarFormacion(), suelta);
    EXPECT_FALSE(tropa->OrdenFormacionPorNombre("SUELTA")) << "already the formation";

    ASSERT_TRUE(tropa->OrdenFormacionPorNombre("CUADRO")) << "a movable one, on the march";
    EXPECT_EQ(tropa->DarFormacion(), cuadro);
}

// The queue comes back from its saved form in order with its values; a count beyond seven and a
// type no registry knows are refused.
TEST_F(OrdenesTropaTest, TheQueueComesBackFromItsSavedFormAndRefusesWhatNoQueueHolds) {
    CTropa* guardada = Centurion(Iniciada(1));
    for (const char* nombre : {"PESADO", "SOLDADO", "JEFE"}) {
        guardada->EncolarEntrenamiento(nombre);
    }
    // The second of three entries gets values of its own, so a load that mixed up the order or
    // fell back to the starting values -1 and 0 would show.
    guardada->PonerDatosEntrada(kBaseNumeroColaTropa + 1, 4, 1);
    // The reading troop has two soldiers and no centurion, so it could not queue anything itself.
    // Loading does not ask that rule again and takes the saved entries as they are.
    CTropa* leida = TropaPropia("PESADO", 2);
    ASSERT_EQ(PasarCola(guardada, leida), 0);
    ASSERT_EQ(leida->DarNumEntradasCola(), 3);
    for (int32_t k = 0; k < 3; k++) {
        const TEntradaColaTropa* antes = guardada->DarEntradaCola(kBaseNumeroColaTropa + k);
        const TEntradaColaTropa* despues = leida->DarEntradaCola(kBaseNumeroColaTropa + k);
        EXPECT_EQ(despues->tipo, antes->tipo) << "the registry's own name, entry " << k;
        EXPECT_EQ(despues->valor1, antes->valor1) << k;
        EXPECT_EQ(despues->valor2, antes->valor2) << k;
    }

    // The file is written with a bare count and nothing after it, as the count is the first thing
    // the queue reads. 8 is one above the limit of seven, and -1 is below zero.
    for (int32_t numero : {8, -1}) {
        ASSERT_EQ(prueba::Pasar(ruta, true,
                                [&](CArchivo* archivo) {
                                    return archivo->SerializarEntero32(&numero);
                                }),
                  0);
        EXPECT_EQ(prueba::Pasar(ruta, false,
                                [&](CArchivo* archivo) {
                                    CContextoSerializacion contexto;
                                    return leida->SerializarColaEntrenamiento(archivo, &contexto);
                                }),
                  1)
            << numero << " entries";
    }

    CTropa* extranya = Centurion(Iniciada(2));
    extranya->EncolarEntrenamiento("PESADO");
    // The name is written straight into the entry, because queueing goes through a check and this
    // test needs an entry of a type that no definition has.
    extranya->DarEntradaCola(kBaseNumeroColaTropa)->tipo = "NADIE";
    EXPECT_EQ(PasarCola(extranya, leida), 1);
    // This troop took three entries from the first load. After the failed one it has none, so
    // neither the old queue nor a half-read entry stays behind.
    EXPECT_EQ(leida->DarNumEntradasCola(), 0) << "nothing of the unknown entry";
}

// Taking an entry out, even by a number that names none, refreshes a selected troop's panels.
TEST_F(OrdenesTropaTest, TakingAnEntryOutRefreshesTheSelection) {
    CModoJuegoPrueba modo;
    mundo.PonerModoJuego(&modo);
    CTropa* tropa = Centurion(Iniciada(1));
    tropa->EncolarEntrenamiento("PESADO");
    tropa->PonerSeleccionada(true);
    // 8199 names no entry and the second number takes out the only one. Both must raise the
    // refresh counter by exactly one, so the refresh does not depend on whether something was
    // removed.
    for (int32_t numero : {8199, kBaseNumeroColaTropa}) {
        const int refrescos = modo.interfaz.refrescos;
        tropa->Desencolar(numero);
        EXPECT_EQ(modo.interfaz.refrescos, refrescos + 1) << numero;
    }
    EXPECT_EQ(tropa->DarNumEntradasCola(), 0);
    // Undone in the test itself because modo is a local: the fixture takes down the troops and the
    // world later, and by then the world must not point to it.
    tropa->PonerSeleccionada(false);
    mundo.PonerModoJuego(nullptr);
}

}  // namespace
