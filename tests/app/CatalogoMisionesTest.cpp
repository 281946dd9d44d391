/*
 * Checks what the mission catalogue keeps from its definition file and how missions and variants
 * are then looked up. The fixture changes the program-wide data root before it loads the texts and
 * the catalogue, since both are read by relative path, and puts the old root back at the end. The
 * tests then share one set of entries and rely on their order: 0 is complete, 1 has a mission file
 * without a name, 2 has no mission file, and 3 is the one a search for "doble" must give. Two
 * tests load the catalogue again to see names and pointers change.
 */
#include "frontend/CatalogoMisiones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/Configuracion.h"
#include "base/EscritorioPrueba.h"
#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "tests/CarpetasPrueba.h"

namespace {

// A null pointer becomes a visible "(null)", so a missing name fails a comparison with an empty
// one instead of crashing the test.
std::u16string Ancho(const char16_t* texto) {
    return texto != nullptr ? std::u16string(texto) : std::u16string(u"(null)");
}

std::string Texto(const char* texto) {
    return texto != nullptr ? std::string(texto) : std::string("(null)");
}

// Variant ids in stored order, so one comparison checks the count, the values and the order.
std::vector<int32_t> Ids(const TMision* mision) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < mision->variantes.DarNumElementos(); ++i) {
        ids.push_back(mision->variantes[i].id);
    }
    return ids;
}

// The catalogue of the fixtures, read under their own data root; the texts come from a folder
// that holds none, so a mission's name is its "*NOMBRE_MISION" value itself.
class CatalogoMisionesTest : public testing::Test {
protected:
    void SetUp() override {
        raizAnterior_ = DarRaizDatos();
        PonerRaizDatos((std::string(VARNHOLT_FIXTURES) + "/misiones").c_str());
        escritorio_.respuesta = TRespuestaCaja::No;
        ASSERT_EQ(CargarTextos("SinTextos\\"), 0);
        catalogo_.Cargar("Def\\Catalogo.dat");
    }
    void TearDown() override {
        // Entries go first, then the texts, then the data root: the reverse of SetUp.
        catalogo_.Vaciar();
        DescargarTextos();
        PonerRaizDatos(raizAnterior_.c_str());
        // A message box raised at any moment of the test, loading included, makes it fail here.
        EXPECT_TRUE(escritorio_.cajas.empty());
    }

    CEscritorioPrueba escritorio_;
    CCatalogoMisiones catalogo_;
    std::string raizAnterior_;
};

TEST_F(CatalogoMisionesTest, GuardaLasMisionesLegiblesConVariantes) {
    ASSERT_TRUE(catalogo_.EstaCargado());
    // Left out: the block without a variant and the mission whose file does not exist.
    ASSERT_EQ(catalogo_.DarNumMisiones(), 5);
    const TMision* a = catalogo_.DarMision(0);
    EXPECT_EQ(Ancho(a->nombre), u"LTEXT_MISION_A");
    EXPECT_EQ(Texto(a->ficheroMision), "Misiones\\A.MSS");
    EXPECT_EQ(Texto(a->descripcion), "LTEXT_DESCRIPCION_A");
    EXPECT_EQ(Texto(a->minimapa), "Mapas\\A_minimapa.tga");
    EXPECT_EQ(Texto(a->videoAntes), "Videos\\Antes.avi");
    EXPECT_EQ(Texto(a->videoDespues), "Videos\\Despues.avi");
    EXPECT_EQ(Texto(a->mapaMini), "Interfaz\\A_mini.tga");
    EXPECT_EQ(Texto(a->mapaGrande), "Interfaz\\A_grande.tga");
    // The ids have a gap on purpose: position 2 holds id 7 and id 2 sits at position 1, so a
    // search by id cannot pass for one by position.
    EXPECT_EQ(Ids(a), (std::vector<int32_t>{1, 2, 7}));
    EXPECT_TRUE(a->propietaria);
    for (int32_t i = 0; i < a->variantes.DarNumElementos(); ++i) {
        EXPECT_EQ(a->variantes[i].flags, 0);
    }
}

// The mission file exists here, so what it lacks comes out as an empty string and not as null; the
// entry without a file gives null instead.
TEST_F(CatalogoMisionesTest, SinNombreNiMinimapaDaTextosVacios) {
    const TMision* sinNombre = catalogo_.DarMision(1);
    EXPECT_EQ(Texto(sinNombre->ficheroMision), "Misiones\\SinNombre.MSS");
    EXPECT_EQ(Ancho(sinNombre->nombre), u"");
    EXPECT_EQ(Texto(sinNombre->minimapa), "");
    EXPECT_EQ(Texto(sinNombre->descripcion), "LTEXT_DESCRIPCION_SIN_NOMBRE");
}

// Without a mission file the entry still counts, because it has a variant; its four texts stay
// null, so code that reads them must check first.
TEST_F(CatalogoMisionesTest, SinFicheroDeMisionSeGuardaSinTextos) {
    const TMision* sinFichero = catalogo_.DarMision(2);
    EXPECT_EQ(sinFichero->nombre, nullptr);
    EXPECT_EQ(sinFichero->ficheroMision, nullptr);
    EXPECT_EQ(sinFichero->minimapa, nullptr);
    EXPECT_EQ(sinFichero->descripcion, nullptr);
    EXPECT_EQ(Ids(sinFichero), (std::vector<int32_t>{3}));
}

TEST_F(CatalogoMisionesTest, BuscarMisionIgnoraMayusculasYDaLaPrimera) {
    struct TCaso {
        const char16_t* nombre;
        int32_t indice;  // -1: none
    };
    const TCaso casos[] = {
        {u"LTEXT_MISION_A", 0}, {u"ltext_Mision_a", 0}, {u"doble", 3}, {u"DOBLE", 3},
        // A null name and an empty one both find the first entry without a name.
        {u"", 1}, {nullptr, 1}, {u"Otra", -1},
    };
    for (const TCaso& caso : casos) {
        // The expected value is the entry's own address, so a search that found a different
        // mission with an equal name would fail.
        const TMision* esperada = caso.indice < 0 ? nullptr : catalogo_.DarMision(caso.indice);
        // The length stands in for the name in the message, because a char16_t string has no
        // stream output; a null name shows as 6, the length of "(null)".
        EXPECT_EQ(catalogo_.BuscarMision(caso.nombre), esperada) << Ancho(caso.nombre).size();
    }
}

TEST_F(CatalogoMisionesTest, ElNombreEsElTextoLocalizado) {
    // SetUp loaded the catalogue with no texts, so it is emptied and read again once the table is
    // there.
    catalogo_.Vaciar();
    ASSERT_EQ(CargarTextos("Textos\\"), 0);
    catalogo_.Cargar("Def\\Catalogo.dat");
    EXPECT_EQ(Ancho(catalogo_.DarMision(0)->nombre), u"La primera misi\u00f3n");
}

// The level is a position in the list: with three variants, level 2 gives the last one (id 7) and
// level 9 is brought down to it. BuscarVariante goes by id, returns the element in place and gives
// null for an id that is not there.
TEST_F(CatalogoMisionesTest, VarianteDeNivelSeLimitaALaUltima) {
    TMision* a = catalogo_.DarMision(0);
    EXPECT_EQ(a->DarVarianteNivel(0)->id, 1);
    EXPECT_EQ(a->DarVarianteNivel(2)->id, 7);
    EXPECT_EQ(a->DarVarianteNivel(9)->id, 7);
    EXPECT_EQ(a->BuscarVariante(2), &a->variantes[1]);
    EXPECT_EQ(a->BuscarVariante(5), nullptr);
}

TEST_F(CatalogoMisionesTest, FicheroQueFaltaDaUnCatalogoVacio) {
    // The global configuration points at an entry that the next load destroys; Cargar is called
    // without Vaciar first, so the load itself must clear that pointer.
    DarConfiguracion()->MisionCampanya = catalogo_.DarMision(0);
    catalogo_.Cargar("Def\\NoExiste.dat");
    // Being loaded means that a load was done, not that it found missions.
    EXPECT_TRUE(catalogo_.EstaCargado());
    EXPECT_EQ(catalogo_.DarNumMisiones(), 0);
    // The mission being played went with the old entries.
    EXPECT_EQ(DarConfiguracion()->MisionCampanya, nullptr);
    // With entries present an empty name finds the nameless one; with none it must give null.
    EXPECT_EQ(catalogo_.BuscarMision(u""), nullptr);
}

}  // namespace
