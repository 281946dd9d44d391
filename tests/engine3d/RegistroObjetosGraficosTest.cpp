/*
 * Checks which requests to a model cache share one model, and how a registry of graphic objects
 * keeps its integer handles apart. SetUp writes model and texture files to disk, then starts the
 * cache on the fixture's display; Modelo loads through it and hands back the model pointer. Tests
 * compare these pointers and the cache's model count to tell a shared model from a new one. The
 * registry fixture builds on the same setup and makes its objects from the cached "bandera" model,
 * so the cache must be running before Crear is called.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine3d/EntornoModelos.h"
#include "engine3d/models/ObjetoGrafico.h"
#include "engine3d/scenery/CacheModelos.h"
#include "engine3d/scenery/RegistroObjetosGraficos.h"

namespace {

// The cache over the fixture's display, with "SOLDADO" (a rigid mesh, so a fixed-object load
// places it in world space) in the folders "OBJ" and "OBJMAPA", and "BANDERA" (an animated mesh
// only) in "OBJ".
class CacheModelosTest : public prueba::EntornoModelos {
protected:
    void SetUp() override {
        EntornoModelos::SetUp();
        pba::TModeloPBA soldado = prueba::ModeloBase();
        // The name stored inside the model differs from file to file, so DarNombre tells which
        // file a load really read: "soldado", "soldado mapa", or "prueba" for the banner, which
        // keeps the base model's name.
        soldado.nombre = "soldado";
        Escribir("OBJ/soldado.pba", pba::EscribirPBA(soldado));
        soldado.nombre = "soldado mapa";
        Escribir("objmapa/Soldado.pba", pba::EscribirPBA(soldado));
        pba::TModeloPBA bandera = prueba::ModeloBase();
        bandera.objetos = {prueba::MallaAnimada({3})};
        Escribir("OBJ/bandera.pba", pba::EscribirPBA(bandera));
        for (const char* carpetaModelos : {"OBJ/", "objmapa/"}) {
            EscribirTexturas(carpetaModelos);
        }
        ASSERT_EQ(Iniciar(0), 0);
    }
    void TearDown() override {
        // The cache was given the render device, DirectDraw and texture cache pointers in Init, so
        // it ends before the base fixture takes its own parts down.
        modelos.End();
        EntornoModelos::TearDown();
    }

    // The sample textures in the folder's "TEXTURAS", where its models find them.
    void EscribirTexturas(const std::string& carpetaModelos) {
        for (const auto& t : modelos_muestra::kTexturas) {
            Escribir(carpetaModelos + "TEXTURAS/" + t.material + ".ptx",
                     pba::EscribirPTX(modelos_muestra::kLadoTextura,
                                      modelos_muestra::kLadoTextura, t.bits,
                                      modelos_muestra::PixelesTextura(t)));
        }
    }
    // May be called again on a running cache: the small-models test restarts it with another flag
    // without calling End.
    int32_t Iniciar(uint32_t flagsMotor) {
        return modelos.Init({&cache, pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw(),
                             &fuego, flagsMotor});
    }
    std::string Obj() const { return Carpeta() + "obj\\"; }
    // A failed load is reported but does not stop the test, and the result may then be null.
    CModelo* Modelo(const std::string& carpetaModelo, const char* nombre, int32_t opciones = 0) {
        CModelo* modelo = nullptr;
        EXPECT_EQ(modelos.CargarModelo(carpetaModelo.c_str(), nombre, &modelo, opciones), 0)
            << nombre;
        return modelo;
    }

    CCacheModelos modelos;
};

TEST_F(CacheModelosTest, OneModelPerFolderAndNameWhateverTheCase) {
    CModelo* primero = Modelo(Obj(), "soldado");
    ASSERT_NE(primero, nullptr);
    EXPECT_STREQ(primero->DarNombre(), "soldado");
    // Comparing pointers proves sharing. The folder on disk is "OBJ" while Obj() says "obj", so
    // folder and name both have to match without regard to case.
    EXPECT_EQ(Modelo(Obj(), "SOLDADO"), primero);
    EXPECT_EQ(Modelo(Carpeta() + "OBJ\\", "Soldado"), primero);
    EXPECT_EQ(modelos.DarNumModelos(), 1);

    CModelo* mapa = Modelo(Carpeta() + "ObjMapa\\", "soldado");
    ASSERT_NE(mapa, nullptr);
    EXPECT_NE(mapa, primero);
    EXPECT_STREQ(mapa->DarNombre(), "soldado mapa");
    EXPECT_EQ(modelos.DarNumModelos(), 2);
}

TEST_F(CacheModelosTest, FixedMeshesLoadAPrivateCopyUntilAnOrdinaryLoadIsCached) {
    CModelo* fijo1 = Modelo(Obj(), "soldado", kCargaObjetosFijos);
    CModelo* fijo2 = Modelo(Obj(), "soldado", kCargaObjetosFijos);
    ASSERT_NE(fijo1, nullptr);
    EXPECT_TRUE(fijo1->TieneObjetosFijos());
    // Loading for a fixed object puts the vertices in world space, so two such loads cannot share
    // one mesh.
    EXPECT_NE(fijo1, fijo2);

    CModelo* comun = Modelo(Obj(), "soldado");
    EXPECT_NE(comun, fijo1);
    EXPECT_NE(comun, fijo2);
    EXPECT_FALSE(comun->TieneObjetosFijos());
    // Once cached, a fixed-object request shares the ordinary model.
    EXPECT_EQ(Modelo(Obj(), "soldado", kCargaObjetosFijos), comun);
    // Three models: fijo1, fijo2 and comun. The fourth request added none.
    EXPECT_EQ(modelos.DarNumModelos(), 3);

    // A model without rigid meshes is shared even when first asked for a fixed object.
    CModelo* bandera = Modelo(Obj(), "bandera", kCargaObjetosFijos);
    EXPECT_EQ(Modelo(Obj(), "bandera"), bandera);
    EXPECT_EQ(modelos.DarNumModelos(), 4);
}

TEST_F(CacheModelosTest, FailedLoadsLeaveNothing) {
    // Starts as a non-null pointer that is never dereferenced, so the null check below proves that
    // a failed load clears the output.
    CModelo* modelo = reinterpret_cast<CModelo*>(&modelos);
    EXPECT_EQ(modelos.CargarModelo(Obj().c_str(), "falta", &modelo, 0), 1);
    EXPECT_EQ(modelo, nullptr);
    const std::string largo(300, 'A');
    EXPECT_EQ(modelos.CargarModelo(Obj().c_str(), largo.c_str(), &modelo, 0), 1);
    EXPECT_EQ(modelos.CargarModelo(largo.c_str(), "soldado", &modelo, 0), 1);
    // Checked only: neither kept nor cached.
    EXPECT_EQ(modelos.CargarModelo(Obj().c_str(), "soldado", nullptr, 0), 0);
    EXPECT_EQ(modelos.DarNumModelos(), 0);
}

TEST_F(CacheModelosTest, SmallModelsOptionTriesTheSmallFileFirst) {
    pba::TModeloPBA pequenyo = prueba::ModeloBase();
    pequenyo.nombre = "pequenyo";
    Escribir("OBJ/SOLDADO_SM.pba", pba::EscribirPBA(pequenyo));
    // "soldado" has an _SM file and gets it; "bandera" has none and falls back to its ordinary
    // file.
    ASSERT_EQ(Iniciar(kMotorModelosSM), 0);
    EXPECT_STREQ(Modelo(Obj(), "soldado")->DarNombre(), "pequenyo");
    EXPECT_STREQ(Modelo(Obj(), "bandera")->DarNombre(), "prueba");
}

class RegistroObjetosGraficosTest : public CacheModelosTest {
protected:
    int32_t Crear(int32_t tipo) {
        int32_t id = 0;
        EXPECT_EQ(registro.Crear(Modelo(Obj(), "bandera"), nullptr, tipo, &id), 0);
        return id;
    }

    CRegistroObjetosGraficos registro;
};

TEST_F(RegistroObjetosGraficosTest, HandlesFindTheirObjectUntilDestroyed) {
    const int32_t a = Crear(0);
    const int32_t b = Crear(0);
    for (int32_t id : {a, b}) {
        // 0 and -1 are kept free as values that never name an object.
        EXPECT_NE(id, 0);
        EXPECT_NE(id, -1);
        ASSERT_NE(registro.Dar(id), nullptr);
        EXPECT_TRUE(registro.Dar(id)->IsIniciado());
    }
    EXPECT_NE(registro.Dar(a), registro.Dar(b));
    EXPECT_EQ(registro.DarDinamicos().size(), 2u);

    EXPECT_EQ(registro.Destruir(a), 1);
    EXPECT_EQ(registro.Dar(a), nullptr);
    EXPECT_EQ(registro.Destruir(a), 0);
    EXPECT_EQ(registro.DarDinamicos().size(), 1u);

    // The freed slot comes back under a new handle; the old one stays stale.
    const int32_t c = Crear(0);
    EXPECT_NE(c, a);
    EXPECT_EQ(registro.Dar(a), nullptr);
    EXPECT_NE(registro.Dar(c), nullptr);
    // The stale handle must not destroy c, even though c may sit where a used to be.
    EXPECT_EQ(registro.Destruir(a), 0);
    EXPECT_EQ(registro.DarDinamicos().size(), 2u);
    // New objects go to the end of the dynamic list, whichever slot they reuse.
    EXPECT_EQ(registro.DarDinamicos().back(), registro.Dar(c));
}

TEST_F(RegistroObjetosGraficosTest, ForeignHandlesFindNothing) {
    const int32_t id = Crear(0);
    // id + 1 is the neighbour of a live handle, and the XOR changes one high bit only, so a lookup
    // that compared just the low bits would wrongly find the object.
    for (int32_t ajeno : {0, -1, id + 1, id ^ 0x40000000, int32_t(0x7FFFFFFF)}) {
        EXPECT_EQ(registro.Dar(ajeno), nullptr) << ajeno;
        EXPECT_EQ(registro.Destruir(ajeno), 0) << ajeno;
    }
    EXPECT_NE(registro.Dar(id), nullptr);
}

TEST_F(RegistroObjetosGraficosTest, FixedObjectsHaveHandlesAndTheirOwnList) {
    const int32_t comun = Crear(0);
    const int32_t fijo = Crear(kObjetoGraficoFijo);
    ASSERT_NE(registro.Dar(fijo), nullptr);
    EXPECT_EQ(registro.DarFijos().size(), 1u);
    EXPECT_EQ(registro.DarDinamicos().size(), 1u);
    // Destroying a fixed object returns 0 although it works: the list empties and the handle goes
    // stale. A result of 0 therefore does not mean that nothing was destroyed.
    EXPECT_EQ(registro.Destruir(fijo), 0);
    EXPECT_TRUE(registro.DarFijos().empty());
    EXPECT_EQ(registro.Dar(fijo), nullptr);
    EXPECT_NE(registro.Dar(comun), nullptr);
}

TEST_F(RegistroObjetosGraficosTest, EmptyingLeavesEveryHandleStale) {
    const int32_t a = Crear(0);
    const int32_t b = Crear(kObjetoGraficoFijo);
    // Emptying must not restart the numbering, or the first objects made afterwards would answer
    // to a or b.
    registro.Vaciar();
    EXPECT_TRUE(registro.DarDinamicos().empty());
    EXPECT_TRUE(registro.DarFijos().empty());
    const int32_t c = Crear(0);
    const int32_t d = Crear(0);
    for (int32_t viejo : {a, b}) {
        EXPECT_EQ(registro.Dar(viejo), nullptr);
        EXPECT_NE(viejo, c);
        EXPECT_NE(viejo, d);
    }
}

}  // namespace
