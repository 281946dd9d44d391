// The structure as it is drawn, through a visual world whose models record what they are told:
// the terrain shadow by quarter turns, animations restarted on sight, geometry changes and the
// remembered look of a structure out of sight.
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "tests/structures/EstructurasPrueba.h"
#include "world/ContextoSerializacion.h"

namespace {

using TTexeles = std::set<std::pair<int, int>>;

class PresentacionEstructuraTest : public prueba::EstructurasPrueba {
protected:
    void SetUp() override {
        prueba::EstructurasPrueba::SetUp();
        // Set before any structure is made, since a structure asks the visual world for its model
        // when it is created.
        mundo.PonerEscenarioVisual(&escenario);
        prueba::AnyadirModelo("caseta", {{"DESTRUIR", 500}}, {{"entera", 1}, {"derrumbe", 1}});
        TDefEstructura* definicion = Definicion("CASETA", 100, 0, "caseta");
        // An L of three cells, so that every quarter turn darkens other texels.
        ASSERT_EQ(definicion->sombra.Init(2, 3), 0);
        // Four of the six cells are non-zero, one in the first row and the whole second row; these
        // are the four dark texels the quarter-turn test counts.
        const uint8_t valores[2][3] = {{0x40, 0, 0}, {0x40, 0x40, 0x40}};
        for (int i = 0; i < 2; i++) {
            for (int j = 0; j < 3; j++) {
                definicion->sombra[i][j] = valores[i][j];
            }
        }
        Visual("caseta", true, {"grietas"});
    }
    void TearDown() override {
        // The world is emptied while the scenery still exists. The scenery belongs to this class
        // and is destroyed before the inherited world, so structures left for later would release
        // their models into a dead object.
        mundo.Descargar();
        prueba::EstructurasPrueba::TearDown();
    }
    void HacerLocal(int civilizacion) { mundo.DarCivilizaciones()[civilizacion]->PonerLocal(true); }
    prueba::CObjetoConMemoriaPrueba* Modelo(const CEstructura* estructura) {
        return escenario.Objeto(estructura->DarIdModelo());
    }
    // The texels darker than the ground.
    TTexeles Sombreados() const {
        TTexeles texeles;
        const prueba::CTerrenoColorPrueba& colores = escenario.colores;
        for (int fila = 0; fila < colores.DarAltoColor(); fila++) {
            for (int columna = 0; columna < colores.DarAnchoColor(); columna++) {
                if (colores.DarColor(columna, fila) != prueba::CTerrenoColorPrueba::kColorSuelo) {
                    texeles.insert({columna, fila});
                }
            }
        }
        return texeles;
    }
    // The shadow a structure at the heading in degrees paints; the colour map is clean again
    // afterwards.
    TTexeles SombraConAngulo(float grados) {
        CEstructura* estructura = Crear("CASETA", 10.0f, 10.0f, grados * 0.017453292f);
        estructura->RefrescarGrafico(false);
        TTexeles texeles = Sombreados();
        delete estructura;
        EXPECT_TRUE(Sombreados().empty()) << "the texels are given back";
        return texeles;
    }

    prueba::CEscenarioEstructurasPrueba escenario;
};

TEST_F(PresentacionEstructuraTest, TheShadowTurnsByQuarterTurnsOnly) {
    const TTexeles cero = SombraConAngulo(0.0f);
    const TTexeles noventa = SombraConAngulo(90.0f);
    ASSERT_EQ(cero.size(), 4u);
    EXPECT_NE(cero, noventa);
    // The heading goes to the nearest quarter turn: 44 degrees still gives the shadow of 0, and 46
    // already that of 90.
    EXPECT_EQ(SombraConAngulo(44.0f), cero);
    EXPECT_EQ(SombraConAngulo(46.0f), noventa);
}

TEST_F(PresentacionEstructuraTest, ABackwardsAnimationRestartsOnSightAtItsShownTime) {
    CEstructura* estructura = Crear("CASETA", 10.5f, 10.5f);
    estructura->IniciarAnimacion("DESTRUIR", true);
    EXPECT_EQ(estructura->DarDuracionAnimacion(), 500) << "from the catalogue";
    // Three updates take the clock to 150, 50 for each, while the shown time is one step behind at
    // 100.
    for (int tick = 0; tick < 3; tick++) {
        estructura->Actualizar();
    }
    EXPECT_EQ(estructura->DarRelojAnimacion(), 150);
    EXPECT_EQ(estructura->DarRelojMostrado(), 100);
    estructura->RefrescarAspecto();
    EXPECT_EQ(Modelo(estructura)->animacion, 0);
    // Played backwards, the frame counts from the end: 500 - 100 - 1 = 399. The -1 keeps a start
    // at time 0 on the last frame, 499, and the negative speed runs it down from there.
    EXPECT_EQ(Modelo(estructura)->frame, 500 - 100 - 1);
    EXPECT_EQ(Modelo(estructura)->velocidad, -1.0f);
}

TEST_F(PresentacionEstructuraTest, TheSameGeometryAgainChangesNothing) {
    HacerLocal(0);
    // The structure must be in the local civilization's sight, as its model is only brought up to
    // date while seen.
    Ver(0, 9, 9, true);
    CEstructura* estructura = Crear("CASETA", 10.5f, 10.5f);
    estructura->Actualizar();
    ASSERT_TRUE(Modelo(estructura)->visible);
    // Taken after the first update, because making and showing the model may already have changed
    // its geometry. From here only the difference counts.
    const int cambios = Modelo(estructura)->cambiosGeometria;
    const TTexeles sombra = Sombreados();
    // Neither a forced refresh nor naming the geometry already shown may reach the model; the new
    // name below adds exactly one change.
    estructura->ActualizarModelo(true);
    estructura->PonerGeometria("entera");
    EXPECT_EQ(Modelo(estructura)->cambiosGeometria, cambios);
    EXPECT_EQ(Sombreados(), sombra);
    estructura->PonerGeometria("grietas");
    EXPECT_EQ(Modelo(estructura)->cambiosGeometria, cambios + 1);
}

TEST_F(PresentacionEstructuraTest, AnUnseenStructureKeepsItsLookUntilSeenAgain) {
    HacerLocal(0);
    Ver(0, 9, 9, true);
    CEstructura* estructura = Crear("CASETA", 10.5f, 10.5f);
    estructura->Actualizar();
    Ver(0, 9, 9, false);
    // This update lets the structure notice that it is out of sight before the damage comes, so
    // the model is left with the whole look.
    estructura->Actualizar();
    (void)estructura->RecibirDanyo(60, 0, {});
    // The structure's own geometry changes at once; only its model lags behind, until the update
    // after it is seen again.
    EXPECT_STREQ(estructura->DarGeometria(), "grietas");
    EXPECT_EQ(Modelo(estructura)->geometria, "entera") << "the model keeps the last sight";

    Ver(0, 9, 9, true);
    estructura->Actualizar();
    EXPECT_EQ(Modelo(estructura)->geometria, "grietas");
}

TEST_F(PresentacionEstructuraTest, AModelIsMadeForEveryStructureAndReleasedWithIt) {
    CEstructura* estructura = Crear("CASETA", 10.5f, 10.5f);
    ASSERT_EQ(escenario.modelos.size(), 1u);
    EXPECT_EQ(escenario.modelos[0], "caseta");
    EXPECT_FALSE(escenario.suaves[0]);
    // The id is kept because it cannot be asked for once the structure is deleted. The list
    // compared below must hold it once and nothing else.
    const int32_t id = estructura->DarIdModelo();
    delete estructura;
    EXPECT_EQ(escenario.liberados, std::vector<int32_t>{id});
}

// A structure casts the blob its definition names, and none (not the engine's default blob at its
// middle) when the definition names none.
TEST_F(PresentacionEstructuraTest, AStructureCastsTheShadowItsDefinitionGivesOrNone) {
    // Both types use the same model, so the different blobs can only come from their definitions.
    // CASETA does have a terrain shadow, painted on the ground, yet that gives its model no blob.
    TDefEstructura* conSombra = Definicion("CHOZA", 100, 0, "caseta");
    conSombra->idSombra = 3;
    CEstructura* sinSombra = Crear("CASETA", 10.5f, 10.5f);
    CEstructura* choza = Crear("CHOZA", 20.5f, 20.5f);
    EXPECT_EQ(Modelo(sinSombra)->tipoSombra, -1);
    EXPECT_EQ(Modelo(choza)->tipoSombra, 3);
    delete choza;
    delete sinSombra;
}

// Models that keep the mesh index they are told, in a scenery that names what it made.
class CObjetoConIndicePrueba : public prueba::CObjetoConMemoriaPrueba {
public:
    void PonerObjeto(int32_t indice) override { objeto = indice; }
    int32_t DarObjeto() const override { return objeto; }
    int32_t objeto = 0;
};

class CEscenarioConIndicesPrueba : public prueba::CEscenarioEstructurasPrueba {
public:
    // The id is the new model's index in objetos, hence the size minus one after adding it. The
    // folder is recorded too, for the test to compare.
    int32_t CrearObjetoConMemoria(const char* carpeta, const char* modelo, bool suave) override {
        carpetas.push_back(carpeta);
        objetos.push_back(std::make_unique<CObjetoConIndicePrueba>());
        modelos.push_back(modelo);
        suaves.push_back(suave);
        return static_cast<int32_t>(objetos.size()) - 1;
    }
    CObjetoConIndicePrueba* ConIndice(int32_t id) {
        // The cast holds because every model of this scenery is made by the override above.
        return static_cast<CObjetoConIndicePrueba*>(Objeto(id));
    }
    std::vector<std::string> carpetas;
};

TEST(ReferenciaObjetoConMemoriaTest, TheModelComesBackFromItsNameShowingTheSavedMesh) {
    CMundo mundo;
    CEscenarioConIndicesPrueba escenario;
    mundo.PonerEscenarioVisual(&escenario);
    const std::string ruta = prueba::RutaTemporal("objeto_memoria", "ref.sav");
    // Writes or reads one model reference at the same path and hands back the result code, 0 for
    // success. When reading, id is the output.
    auto pasar = [&](bool escribir, int32_t* id, const char* modelo) {
        return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
            int resultado = 0;
            SerializarRefObjetoConMemoria(archivo, nullptr, &resultado, id, &mundo, modelo);
            return resultado;
        });
    };
    int32_t id = escenario.CrearObjetoConMemoria(".\\OBJ\\", "caseta", true);
    // An index other than the 0 a new model starts with, so finding 3 after the load proves that
    // it came from the record.
    escenario.ConIndice(id)->PonerObjeto(3);
    ASSERT_EQ(pasar(true, &id, "caseta"), 0);
    int32_t leido = -1;
    ASSERT_EQ(pasar(false, &leido, "caseta"), 0);
    ASSERT_NE(leido, id) << "made again, not shared";
    ASSERT_NE(escenario.ConIndice(leido), nullptr);
    EXPECT_EQ(escenario.ConIndice(leido)->DarObjeto(), 3);
    EXPECT_EQ(escenario.modelos.back(), "caseta");
    EXPECT_EQ(escenario.carpetas.back(), ".\\OBJ\\");

    int32_t ninguno = -1;
    ASSERT_EQ(pasar(true, &ninguno, "caseta"), 0);
    // Starts at 7 so that the -1 expected below must have been written by the load.
    leido = 7;
    ASSERT_EQ(pasar(false, &leido, "caseta"), 0);
    EXPECT_EQ(leido, -1) << "an absent model loads as none";

    // The real model is saved again, so the file does hold one when the scenery is taken away; the
    // load must still read the record through and give -1.
    ASSERT_EQ(pasar(true, &id, "caseta"), 0);
    mundo.PonerEscenarioVisual(nullptr);
    ASSERT_EQ(pasar(false, &leido, "caseta"), 0) << "headless: no model, no failure";
    EXPECT_EQ(leido, -1);
    // A single byte is too short for the record, so the load must report 1 rather than succeed
    // with what it has.
    const prueba::TBytesArchivo corto{1};
    prueba::Escribir(ruta, corto);
    EXPECT_EQ(pasar(false, &leido, "caseta"), 1) << "a cut record";
    std::remove(ruta.c_str());
}

}  // namespace
