/*
 * Checks the model catalogue, which records for each model its animations with their lengths and
 * its meshes with their texture counts. Small texts are written to a file and read by
 * CargarDefModelos, then queried through BuscarDefModelo and the index functions of the model
 * found. The tests set out what is lost when input is bad: a single entry, a whole model, or just
 * the end of a cut file. A last test loads the complete sample data and checks that the names used
 * by units and visuals lead to known models.
 */
#include <gtest/gtest.h>

#include <string>

#include "AyudaDefiniciones.h"
#include "base/SistemaFicheros.h"
#include "defs/DefModelo.h"
#include "defs/DefUnidad.h"
#include "defs/DefVisual.h"
#include "defs/FicheroDefiniciones.h"
#include "tests/CarpetasPrueba.h"

namespace {

class DefModeloTest : public DefinicionesTest {
protected:
    // Adds the outer braces of the file; the records must bring their own *MODELO blocks, each
    // ending in a newline.
    void Cargar(const std::string& registros) {
        CargarDefModelos(Escribir("Modelos.dat", "{\n" + registros + "}\n").c_str());
    }
};

// These two lengths lie on either side of the limit: a name of 31 characters is accepted and one
// of 32 is reported as too long.
const std::string kNombre31(31, 'm');
const std::string kNombre32(32, 'm');

TEST_F(DefModeloTest, AnimacionesYObjetosEnElOrdenDelModelo) {
    Cargar("*MODELO\n{\n*NOMBRE Legionario\n*ANIMACION REPOSO 990\n*ANIMACION ANDAR 660\n"
           "*OBJETO cuerpo 2\n*OBJETO escudo 4\n}\n");
    const TDefModelo* modelo = BuscarDefModelo("LEGIONARIO");
    ASSERT_NE(modelo, nullptr) << "found without regard to case";
    EXPECT_EQ(modelo->DarIndiceAnimacion("ANDAR"), 1);
    EXPECT_EQ(modelo->DarIndiceAnimacion("andar"), -1) << "animation names keep their case";
    EXPECT_EQ(modelo->DarIndiceAnimacion(nullptr), -1);
    EXPECT_EQ(modelo->DarNumFrames(0), 990);
    // The model has two animations, so 2 is one past the end. An index out of range gives 0
    // frames, which means the -1 of an unknown animation can be passed straight on.
    EXPECT_EQ(modelo->DarNumFrames(2), 0);
    EXPECT_EQ(modelo->DarNumFrames(-1), 0);
    EXPECT_EQ(modelo->DarIndiceObjeto("escudo"), 1);
    EXPECT_EQ(modelo->DarIndiceObjeto("capa"), 0) << "an unknown mesh is the first, as in a model";
    EXPECT_EQ(modelo->DarNumTexturas(1), 4);
    EXPECT_EQ(modelo->DarNumTexturas(2), 0);
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(DefModeloTest, SinFicheroElCatalogoQuedaVacioYSinAviso) {
    CargarDefModelos((carpeta / "NoEsta.dat").c_str());
    EXPECT_EQ(DarListaDefModelos()->DarNumElementos(), 0);
    EXPECT_TRUE(mensajes.empty());
}

// Each bad entry is reported and left out; the rest of its model and the other models stay.
TEST_F(DefModeloTest, EntradasMalasAvisanYSeSaltan) {
    struct Caso {
        const char* nombre;
        std::string entrada;
        std::string aviso;
    };
    const Caso casos[] = {
        {"nombre de animacion de 32", "*ANIMACION " + kNombre32 + " 66",
         "Modelos: nombre " + kNombre32 + " demasiado largo"},
        {"duracion negativa", "*ANIMACION SALTAR -66", "Modelos: animacion SALTAR sin duracion valida"},
        {"duracion ausente", "*ANIMACION SALTAR", "Modelos: animacion SALTAR sin duracion valida"},
        {"cinco texturas", "*OBJETO capa 5", "Modelos: objeto capa sin texturas validas"},
        {"texturas negativas", "*OBJETO capa -1", "Modelos: objeto capa sin texturas validas"},
    };
    for (const Caso& c : casos) {
        // Messages and catalogue carry over between turns of the loop. Left in place, they would
        // spoil the count of one warning and the lookups of a and b.
        mensajes.clear();
        ReiniciarDefiniciones();
        Cargar("*MODELO\n{\n*NOMBRE a\n*ANIMACION REPOSO 990\n" + c.entrada +
               "\n*ANIMACION ANDAR 660\n*OBJETO cuerpo 1\n}\n*MODELO\n{\n*NOMBRE b\n*OBJETO x 0\n}\n");
        const TDefModelo* a = BuscarDefModelo("a");
        ASSERT_NE(a, nullptr) << c.nombre;
        EXPECT_EQ(a->DarNumAnimaciones(), 2) << c.nombre;
        // ANDAR comes right after REPOSO, at 1 and not 2, because a rejected animation leaves no
        // gap. With *ANIMACION SALTAR and no number, the following *ANIMACION is not swallowed as
        // its duration.
        EXPECT_EQ(a->DarIndiceAnimacion("ANDAR"), 1) << c.nombre;
        EXPECT_EQ(a->DarNumObjetos(), 1) << c.nombre;
        EXPECT_NE(BuscarDefModelo("b"), nullptr) << c.nombre;
        EXPECT_TRUE(HayMensaje(c.aviso)) << c.nombre << ": " << (mensajes.empty() ? "" : mensajes[0]);
        EXPECT_EQ(mensajes.size(), 1u) << c.nombre;
    }
}

TEST_F(DefModeloTest, NombresDeTreintaYUnCaracteresCaben) {
    Cargar("*MODELO\n{\n*NOMBRE " + kNombre31 + "\n*ANIMACION " + kNombre31 + " 66\n}\n");
    const TDefModelo* modelo = BuscarDefModelo(kNombre31.c_str());
    ASSERT_NE(modelo, nullptr);
    EXPECT_EQ(modelo->DarIndiceAnimacion(kNombre31.c_str()), 0);
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(DefModeloTest, UnModeloSinNombreValidoSeSaltaEntero) {
    // The first model has a name that is too long and the second has none. Neither enters the
    // catalogue, and the third is still read.
    Cargar("*MODELO\n{\n*NOMBRE " + kNombre32 + "\n*ANIMACION REPOSO 66\n}\n*MODELO\n{\n"
           "*ANIMACION REPOSO 66\n}\n*MODELO\n{\n*NOMBRE bueno\n}\n");
    EXPECT_EQ(DarListaDefModelos()->DarNumElementos(), 1);
    EXPECT_NE(BuscarDefModelo("bueno"), nullptr);
    EXPECT_EQ(mensajes.size(), 3u);
}

TEST_F(DefModeloTest, UnFicheroCortadoGuardaLoLeido) {
    // The text ends inside model b, straight after an animation name. Model b is kept although its
    // block never closes, but without the animation that lacks a length.
    CargarDefModelos(Escribir("Modelos.dat", "{\n*MODELO\n{\n*NOMBRE a\n*ANIMACION REPOSO 990\n}\n"
                                             "*MODELO\n{\n*NOMBRE b\n*ANIMACION ANDAR")
                         .c_str());
    ASSERT_NE(BuscarDefModelo("a"), nullptr);
    EXPECT_EQ(BuscarDefModelo("a")->DarNumFrames(0), 990);
    const TDefModelo* b = BuscarDefModelo("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->DarNumAnimaciones(), 0);
    EXPECT_TRUE(HayMensaje("Modelos: animacion ANDAR sin duracion valida"));
}

}  // namespace

namespace {

// The sample's catalogue knows every model the sample's units and visuals name.
TEST_F(DefinicionesTest, ElCatalogoDeMuestraCargaSinAvisoYConoceCadaModelo) {
    const char* raiz = DarRaizDatos();
    // Copied into a string before the root changes, since the pointer belongs to the file system
    // code. A null root is put back as an empty string.
    const std::string anterior = raiz ? raiz : "";
    PonerRaizDatos(VARNHOLT_DATA);
    const int estado = CargarDefinicionesJuego();
    // The root is shared state and has to be restored before the ASSERT below, which leaves the
    // function on failure and would let later tests run with the sample root.
    PonerRaizDatos(anterior.c_str());
    ASSERT_EQ(estado, 0);
    for (const std::string& mensaje : mensajes) {
        ADD_FAILURE() << mensaje;
    }
    for (CIteradorLista<TDefUnidad*> it(DarListaDefUnidades()); !it.Terminado(); it.Siguiente()) {
        const char* motor = it.DarElemento()->motor;
        // An empty motor is allowed. Otherwise the name may be that of a model or of a visual, and
        // the geometries of the visuals are checked in the next loop.
        EXPECT_TRUE(motor[0] == '\0' || BuscarDefModelo(motor) || BuscarDefVisual(motor)) << motor;
    }
    for (CIteradorLista<TDefVisual*> it(DarListaDefVisuales()); !it.Terminado(); it.Siguiente()) {
        const CVectorGeometrias& normal = it.DarElemento()->normal;
        for (int i = 0; i < normal.DarNumElementos(); i++) {
            EXPECT_NE(BuscarDefModelo(normal[i]->objeto), nullptr) << normal[i]->objeto;
        }
    }
    for (const char* nombre : {"VACIO", "Pendon_Viento", "TG_BANDERA_BASE"}) {
        EXPECT_NE(BuscarDefModelo(nombre), nullptr) << nombre;
    }
}

}  // namespace
