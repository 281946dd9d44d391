// The defence tower: who may enter, the side of the first troop in and neutral when empty, the
// abandon rule, archers on the places and the others hidden, places emptied by a new damage
// stage, where friends and attackers go, the reader's towers and the save.
#include "structures/TorreDefensa.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/LectorDatos.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "structures/OcupacionTorreDefensa.h"
#include "tests/map/ContextoGrabador.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/structures/TorreDefensaPrueba.h"
#include "tests/structures/GuardadoEstructuraPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// Each test starts from one tower that SetUp defines, raises through LevantarTorre and gives an
// exit point. Troops come from the helper Tropa and get in through Meter, or through the
// occupancy's own calls where the boarding itself is tested. Much of what is checked appears only
// after torre->Actualizar: the owner dropped, the abandon mark, archers on their places and
// soldiers hidden. A test that changes hit points, flags or places therefore has to run an update
// before it reads the result. The tower and its occupancy share the definition "TORRE", which some
// tests change after the tower is made.
constexpr int32_t kVidaTorre = 1000;
using prueba::kTorre;

// The tower stands in a 3 x 3 box; its exit point is 3 east of it.
class TorreDefensaTest : public prueba::TorreDefensaPrueba {
protected:
    // The order matters: the base SetUp starts the definitions afresh, so "TORRE" is filled in
    // after it, and LevantarTorre comes after that because Init looks the definition up by name.
    void SetUp() override {
        TorreDefensaPrueba::SetUp();
        TDefEstructura* definicion = Definicion("TORRE", kVidaTorre, 0, "", "TORRE_DEFENSA");
        // A troop whose load category is above this is refused: a soldier set to category 2 does
        // not fit.
        definicion->capacidadCarga = 1;
        // Two troops fill the tower, whatever their sides, so a third one is turned away.
        definicion->maxTropas = 2;
        // This is half the side of the box: around (16, 16) it runs from 14.5 to 17.5 on both
        // axes.
        definicion->anchoRodeo = 1.5f;
        definicion->altoPiso = 4.0f;
        // Places are offsets from the tower's centre. As the heading is zero they are not turned,
        // so the places stand at x = 15.5 and x = 16.5. Their order counts: place 0 is the western
        // one.
        for (TParFloat plaza : {TParFloat{-0.5f, 0.0f}, TParFloat{0.5f, 0.0f}}) {
            ASSERT_EQ(definicion->posiciones.Insertar(plaza, -1), 0);
        }
        for (const char* tipo : {"SOLDADO", "ARQUERO", "CENTURION", "MEDICO", "EXPLORADOR"}) {
            CDefinicionesTropaPrueba::Unidad(tipo, "INFANTERIA", -1, "CUADRO");
        }
        // These four lines set the types apart. An archer takes a place instead of hiding, and the
        // other three types are refused at the door even when they carry a weapon.
        BuscarDefUnidad("ARQUERO")->flags |= FLAG_ATACA_DISTANCIA;
        BuscarDefUnidad("CENTURION")->tipoEspecial = ESPECIAL_CENTURION;
        BuscarDefUnidad("MEDICO")->tipoEspecial = ESPECIAL_MEDICO;
        BuscarDefUnidad("EXPLORADOR")->flags |= FLAG_EXPLORADOR;
        conArma.armaCuerpoCuerpo = &espada;
        conArma.flags = FLAG_MOVIBLE;
        // A failed ASSERT inside LevantarTorre only leaves that function. The wrapper makes SetUp
        // stop too, so the next line does not use a tower that was never made.
        ASSERT_NO_FATAL_FAILURE(LevantarTorre());
        // The exit is given relative to the tower, so it lies at (19, 16) in the world.
        const TVector3 salida = CrearVector3(3.0f, 0.0f, 0.0f);
        torre->PonerPuntoSalida(&salida);
    }
    // Only the reader's test and the save test write the file. In the others the removal finds
    // nothing and its result is ignored.
    void TearDown() override {
        std::remove(ruta.c_str());
        TorreDefensaPrueba::TearDown();
    }

    // A troop of four at the point, armed unless told otherwise.
    CTropa* Tropa(CCivilizacion* civilizacion, const char* tipo, TVector2D punto = {8, 8},
                  bool armada = true) {
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(punto.x, 0, punto.z), 4,
                                         tipo, "CUADRO", false);
        EXPECT_NE(tropa, nullptr);
        // EXPECT_NE reports a null troop but does not stop the helper, hence the check before the
        // troop is used. An unarmed troop keeps the formation it was created with.
        if (tropa && armada) {
            tropa->PonerDefFormacion(&conArma);
        }
        return tropa;
    }
    // Counts the places that hold a unit's handle; -1 marks a free one.
    int32_t PlazasOcupadas() const {
        int32_t n = 0;
        for (int32_t i = 0; i < ocupacion->DarNumPlazas(); i++) {
            n += ocupacion->DarPlaza(i) != -1 ? 1 : 0;
        }
        return n;
    }

    CDefFormacion conArma;
    std::string ruta = prueba::RutaTemporal("torre", "torre.sav");
};

// The height is changed after the tower is made, so sides drawn at 2.5 show that the drawing reads
// the definition at that moment. The posts are still expected to reach 4.
TEST_F(TorreDefensaTest, ItsDebugViewDrawsItsBoxOnTheGroundAndAtItsFloorThenTheStructures) {
    BuscarDefEstructura("TORRE")->altoPiso = 2.5f;
    CContextoGrabador contexto;
    torre->DibujarDepuracionEstructura(&contexto);
    std::vector<CContextoGrabador::TTrazo> suelo;
    std::vector<CContextoGrabador::TTrazo> arriba;
    // Strokes are told apart by colour alone: one colour for the square on the ground, another
    // shared by the raised square and the posts.
    for (const CContextoGrabador::TTrazo& trazo : contexto.trazos) {
        if (trazo.color == 0x770000ff) suelo.push_back(trazo);
        if (trazo.color == 0x77007777) arriba.push_back(trazo);
    }
    ASSERT_EQ(suelo.size(), 4u);
    ASSERT_EQ(arriba.size(), 8u) << "the floor's four sides and four posts";
    // Both coordinates of each stroke's start must be 1.5 from the centre, which only the corners
    // of the box satisfy, such as (14.5, 17.5).
    for (const CContextoGrabador::TTrazo& lado : suelo) {
        EXPECT_EQ(lado.a.y, 0.0f);
        EXPECT_EQ(std::fabs(lado.a.x - kTorre.x), 1.5f) << "half side *ANCHO_RODEO";
        EXPECT_EQ(std::fabs(lado.a.z - kTorre.z), 1.5f);
    }
    int postes = 0;
    for (const CContextoGrabador::TTrazo& trazo : arriba) {
        // A post starts on the ground and a raised side starts at the floor, so the height of the
        // first end tells them apart within the shared colour.
        const bool poste = trazo.a.y == 0.0f;
        postes += poste ? 1 : 0;
        EXPECT_EQ(trazo.b.y, poste ? 4.0f : 2.5f) << (poste ? "a post" : "a side at *ALTO_PISO");
    }
    EXPECT_EQ(postes, 4);
    EXPECT_EQ(contexto.Contar(1, 0xFFFFFFFF), 1) << "then the structure's own drawing";
    EXPECT_EQ(contexto.trazos.back().puntos, 1);
}

// LevantarTorre passes a heading of 1.0, so a heading of 0 here shows it was dropped. The limit of
// two troops and the two places come from the definition filled in by SetUp.
TEST_F(TorreDefensaTest, ATowerFacesHeadingZeroAndStartsNeutralAndOpen) {
    EXPECT_EQ(torre->DarAngulo(), 0.0f) << "the heading given is not used";
    EXPECT_EQ(torre->DarTipoEstructura(), TORRE_DEFENSA);
    EXPECT_EQ(torre->DarCivilizacion(), mundo.DarCivilizacionNeutral());
    EXPECT_EQ(ocupacion->DarLimiteTropas(), 2);
    EXPECT_EQ(ocupacion->DarMascaraOrdenes(), 1);
    EXPECT_EQ(ocupacion->DarNumPlazas(), 2);
}

TEST_F(TorreDefensaTest, OnlyArmedFightingTroopsThatFitMayEnter) {
    const struct {
        const char* caso;
        const char* tipo;
        bool armada;
        bool entra;
    } casos[] = {
        {"an armed soldier", "SOLDADO", true, true},
        {"a troop without a weapon", "SOLDADO", false, false},
        {"a centurion", "CENTURION", true, false},
        {"a medic", "MEDICO", true, false},
        {"an explorer", "EXPLORADOR", true, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        CTropa* tropa = Tropa(roma, caso.tipo, {8, 8}, caso.armada);
        EXPECT_EQ(ocupacion->PuedeEntrar(tropa), caso.entra);
        // Each troop is made at the same point, so the last one is removed before the next case.
        mundo.DestruirTropa(tropa);
    }
    // This changes the type that all soldiers share, so it has to come after the table of cases,
    // whose armed soldier must still fit.
    BuscarDefUnidad("SOLDADO")->categoriaCarga = 2;
    CTropa* pesada = Tropa(roma, "SOLDADO");
    EXPECT_FALSE(ocupacion->PuedeEntrar(pesada)) << "its load category exceeds the capacity";
}

TEST_F(TorreDefensaTest, TheFirstTroopInGivesItsSideWhichLastsUntilTheTowerIsEmpty) {
    CTropa* romana = Tropa(roma, "SOLDADO");
    Meter(romana);
    EXPECT_EQ(torre->DarCivilizacion(), roma);
    // Boarding does not ask for the owner's side: Meter asserts that PuedeEntrar lets the Gauls
    // into a Roman tower.
    CTropa* gala = Tropa(galia, "SOLDADO", {10, 8});
    Meter(gala);
    EXPECT_EQ(torre->DarCivilizacion(), roma) << "a second side's troop changes nothing";
    EXPECT_TRUE(ocupacion->EstaLlena());
    // Armed, of the owner's side and light enough, this troop can only be refused because both
    // slots are taken.
    EXPECT_FALSE(ocupacion->PuedeEntrar(Tropa(roma, "SOLDADO", {12, 8})));

    for (CTropa* tropa : {romana, gala}) {
        // SacarTropa wants somewhere to write this, but the test does not look at the answer.
        bool tortuga = false;
        ocupacion->SacarTropa(tropa->DarHandle(), &tortuga);
        EXPECT_NE(tropa->DarFlags() & kTropaFueraContenedor, 0u);
        EXPECT_NE(tropa->DarFlags() & FLAG_TROPA_EN_FORMACION, 0u);
    }
    // The owner is read only after an update has seen the tower empty, so the test makes no
    // promise that the side is dropped any sooner.
    torre->Actualizar();
    EXPECT_EQ(ocupacion->DarIdDuenyo(), -1);
    EXPECT_EQ(torre->DarCivilizacion(), mundo.DarCivilizacionNeutral());
}

// The limit itself is still held: with 1000 hit points, 190 empties the tower and 200 does not.
TEST_F(TorreDefensaTest, BelowAFifthOfItsHitPointsItSendsEveryoneOutAndRefusesBoarding) {
    const struct {
        const char* caso;
        int32_t vida;
        bool abandonada;
    } casos[] = {
        {"19 %", kVidaTorre * 19 / 100, true},
        {"exactly 20 %", kVidaTorre * 20 / 100, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        CTropa* tropa = Tropa(roma, "SOLDADO");
        Meter(tropa);
        torre->PonerVida(caso.vida);
        torre->Actualizar();
        // Abandoning shows in three ways that must agree: the occupancy's flag, the mark on the
        // troop aboard and the refusal of a newcomer.
        EXPECT_EQ((ocupacion->DarFlags() & kOcupacionDebeSalir) != 0, caso.abandonada);
        EXPECT_EQ(ocupacion->EstaMarcada(tropa->DarHandle()), caso.abandonada);
        EXPECT_EQ(ocupacion->PuedeEntrar(Tropa(roma, "SOLDADO", {12, 8})), !caso.abandonada);
        bool tortuga = false;
        ocupacion->SacarTropa(tropa->DarHandle(), &tortuga);
        // The flag outlives the troop's exit, so it is cleared by hand and the hit points are
        // restored. Otherwise the second case would start with a tower that refuses its troop.
        ocupacion->PonerFlags(0);
        torre->PonerVida(kVidaTorre);
    }
}

// With 0 hit points out of 0 there is no share to compare with a fifth, so the troop must be let
// in and left in peace.
TEST_F(TorreDefensaTest, WithoutHitPointsInItsDefinitionTheAbandonTestIsSkipped) {
    const_cast<TDefEstructura*>(torre->DarDefEstructura())->vida = 0;
    torre->PonerVida(0);
    Meter(Tropa(roma, "SOLDADO"));
    torre->Actualizar();
    EXPECT_EQ(ocupacion->DarFlags() & kOcupacionDebeSalir, 0u);
}

// Both troops have four units, but only the archers compete for the two places. The soldiers are
// hidden at the tower's centre with the inside flag set.
TEST_F(TorreDefensaTest, ArchersStandOnThePlacesAndOthersHideInsideUntilADamageStageEmptiesThem) {
    CTropa* arqueros = Tropa(roma, "ARQUERO");
    CTropa* soldados = Tropa(roma, "SOLDADO", {10, 8});
    Meter(arqueros);
    Meter(soldados);
    // The troop is marked as using the places as soon as it is in, while the units themselves are
    // looked for after the update.
    EXPECT_TRUE(arqueros->DarEnPlazas());
    torre->Actualizar();
    ASSERT_EQ(PlazasOcupadas(), 2) << "two archers on the two places";
    const CUnidad* primero = arqueros->DarUnidades().DarCabeza()->elemento;
    // Places are filled in the order of the troop's list: its first unit gets place 0, at x =
    // 15.5.
    EXPECT_EQ(ocupacion->DarPlaza(0), primero->DarHandle());
    EXPECT_FLOAT_EQ(primero->DarPosicion2D().x, kTorre.x - 0.5f);
    EXPECT_FLOAT_EQ(primero->DarPosicion3D().y, 4.0f) << "at the tower's floor";
    for (auto* nodo = soldados->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        EXPECT_NE(nodo->elemento->DarFlags() & kUnidadDentroContenedor, 0u);
        EXPECT_FLOAT_EQ(nodo->elemento->DarPosicion2D().x, kTorre.x);
    }

    // Stands for what a new damage stage does: it frees the places, takes the mark off the troop
    // and leaves a request that the next update carries out.
    ocupacion->VaciarPlazas();
    EXPECT_EQ(PlazasOcupadas(), 0);
    EXPECT_FALSE(arqueros->DarEnPlazas());
    EXPECT_TRUE(ocupacion->RecolocacionPendiente());
    torre->Actualizar();
    EXPECT_EQ(PlazasOcupadas(), 2) << "placed again at the next update";
}

// The entering action reserves the tower, puts the troop in and is done: the tower's next update
// takes the soldiers inside, and the next troop may come in.
TEST_F(TorreDefensaTest, ATroopPutInIsTakenInsideAtTheNextUpdateAndFreesTheEntry) {
    CTropa* soldados = Tropa(roma, "SOLDADO");
    CTropa* otros = Tropa(roma, "SOLDADO", {10, 8});
    // Done by hand instead of through Meter, which would also call RetenerContenedor(false). Here
    // the entry has to be freed by the tower's own update.
    ocupacion->PonerIdEmbarcando(soldados->DarHandle());
    ocupacion->MeterTropa(soldados, false);
    torre->Actualizar();
    // All four units must be inside after a single update, not one per update.
    EXPECT_EQ(soldados->ContarUnidadesEnContenedor(), 4);
    for (auto* nodo = soldados->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        EXPECT_EQ(nodo->elemento->DarIdEstructuraObjetivo(), torre->DarHandle());
        EXPECT_NE(nodo->elemento->DarFlags() & kUnidadDentroContenedor, 0u);
    }
    EXPECT_EQ(ocupacion->DarIdEmbarcando(), -1);
    EXPECT_TRUE(ocupacion->PuedeEntrar(otros));
}

TEST_F(TorreDefensaTest, AnAttackerGoesToTheFaceTurnedToItAndAFriendJustOutsideFromTheExit) {
    CTropa* amiga = Tropa(roma, "SOLDADO");
    // The Roman troop aboard makes the tower Roman, which turns Galia's troops into attackers and
    // Roma's into friends. Left neutral, the tower would not give the cases these sides.
    Meter(amiga);
    const struct {
        const char* caso;
        CCivilizacion* civilizacion;
        TVector2D desde;
        TVector2D punto;
    } casos[] = {
        // 1.5 + 0.55 out of the centre, on the face turned to the troop.
        {"an attacker to the west", galia, {6, 16.5f}, {16 - 2.05f, 16}},
        {"an attacker to the north", galia, {16.5f, 26}, {16, 16 + 2.05f}},
        // Half of *ANCHO_RODEO (0.75) from the exit point (19, 16), rounded out to a whole cell.
        {"a friend to the west", roma, {6, 16.5f}, {19 - 2.0f, 16}},
        {"a friend east of the exit", roma, {26, 16.2f}, {19 + 2.0f, 16}},
        {"a friend north of the exit", roma, {19.2f, 26}, {19, 16 + 2.0f}},
    };
    // The side is chosen by the larger offset and the other coordinate is the centre's, not the
    // troop's. From (6, 16.5) the attacker is 10 away in x and 0.5 in z, so it gets the west face
    // at (13.95, 16).
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        CTropa* tropa = Tropa(caso.civilizacion, "SOLDADO", caso.desde);
        TVector2D punto{};
        // Starts at 0 so that the -1 expected below must have been written by DarPosicion.
        int idMuralla = 0;
        torre->DarPosicion(tropa, &punto, &idMuralla);
        EXPECT_NEAR(punto.x, caso.punto.x, 1e-4f);
        EXPECT_NEAR(punto.z, caso.punto.z, 1e-4f);
        EXPECT_EQ(idMuralla, -1);
        mundo.DestruirTropa(tropa);
    }
}

// The file gives a heading of 2.0, which must be dropped just as it is for a tower made in code.
TEST_F(TorreDefensaTest, TheMissionReaderMakesATowerWithItsOccupancy) {
    prueba::Escribir(ruta, std::string("{\n*ESTRUCTURA { *DEFINICION TORRE *POSICION 8.5 0 24.5 "
                                       "*ORIENTACION 2.0 }\n}\n"));
    CLectorDatos lector;
    ASSERT_EQ(lector.Abrir(ruta.c_str(), false), 0);
    ASSERT_EQ(mundo.LeerMision(&lector), 0);
    lector.Cerrar(false);
    ASSERT_EQ(mundo.DarMapa().DarTorresDefensa().DarNumElementos(), 2);
    // Index 0 is the tower that SetUp raised, so the one read from the file is the second.
    auto* leida = static_cast<CTorreDefensa*>(mundo.DarMapa().DarTorresDefensa()[1]);
    EXPECT_NE(leida->DarOcupacionTorre(), nullptr);
    EXPECT_EQ(leida->DarAngulo(), 0.0f);
}

// Romans enter first and Gauls second, so the saved owner differs from the side of one troop
// aboard and cannot be worked out from just any of them.
TEST_F(TorreDefensaTest, SaveLoadSaveIsIdenticalWithItsTroopsPlacesAndOwner) {
    Meter(Tropa(roma, "ARQUERO"));
    CTropa* soldados = Tropa(galia, "SOLDADO", {10, 8});
    Meter(soldados);
    // Without this update the archers would not be on their places yet, and the comparison of
    // place 1 would prove nothing.
    torre->Actualizar();
    // Marks one troop so that the save also has a mark to bring back.
    ocupacion->SeleccionarMarcada(soldados->DarHandle(), false);
    ASSERT_EQ(prueba::PasarEstructura(ruta, &mundo, torre, true), 0);
    const prueba::TBytesArchivo escrito = prueba::Leer(ruta);
    std::unique_ptr<CEstructura> cargada =
        prueba::CargarEstructura(ruta, &mundo, kCodigoClaseTorreDefensa, escrito);
    ASSERT_NE(cargada, nullptr);
    const COcupacionTorreDefensa* ocupacionCargada =
        static_cast<CTorreDefensa*>(cargada.get())->DarOcupacionTorre();
    ASSERT_NE(ocupacionCargada, nullptr) << "the tower's own occupancy comes back";
    EXPECT_EQ(ocupacionCargada->DarIdDuenyo(), roma->DarIndice());
    EXPECT_EQ(ocupacionCargada->DarNumeroTropas(), 2);
    EXPECT_EQ(ocupacionCargada->DarPlaza(1), ocupacion->DarPlaza(1));
    EXPECT_TRUE(ocupacionCargada->EstaMarcada(soldados->DarHandle()));
    // The loaded tower is written over the same file and compared with the bytes kept in memory. A
    // field that is written but not read back, or changed on loading, shows up as a difference.
    ASSERT_EQ(prueba::PasarEstructura(ruta, &mundo, cargada.get(), true), 0);
    EXPECT_EQ(prueba::Leer(ruta), escrito);
}

}  // namespace
