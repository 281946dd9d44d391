#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "AyudaDefiniciones.h"
#include "base/SistemaFicheros.h"
#include "defs/DefArma.h"
#include "defs/DefProyectil.h"
#include "defs/DefUnidad.h"
#include "defs/FicheroDefiniciones.h"
#include "defs/GrupoArmas.h"
#include "world/NombresInternos.h"

namespace {

// The definition files in the order the game mode reads them; the formations go through their
// own loader. Files of kinds that the data tree does not have yet are passed over.
const char* const kFicherosJuego[] = {
    "Def\\DefArmas.dat",       "Def\\Formaciones.dat",   "Def\\DefVisuales.dat",
    "Def\\DefUnidades.dat",    "Def\\DefRazas.dat",      "Def\\DefCritters.dat",
    "Def\\DefEstructuras.dat", "Def\\DefPueblos.dat",    "Def\\DefHabilidades.dat",
    "Def\\DefProyectiles.dat", "Def\\ConfigTerrenos.dat",
};
const char kFormaciones[] = "Def\\Formaciones.dat";

// The files this loader must find in the sample data.
const char* const kFicherosObligatorios[] = {
    "Def\\DefArmas.dat",   "Def\\Formaciones.dat",    "Def\\DefUnidades.dat",
    "Def\\DefCritters.dat", "Def\\DefProyectiles.dat",
};

const char* const kPueblos[] = {"Romanos", "Barbaros", "Egipcios"};
const char* const kPapeles[] = {"INF_LIGERA", "INF_PESADA", "ARQUERO",
                                "CABALLERIA", "CENTURION",  "MAQUINA"};

class DatosMuestraTest : public DefinicionesTest {
protected:
    void SetUp() override {
        DefinicionesTest::SetUp();
        const char* raiz = DarRaizDatos();
        raizAnterior = raiz ? raiz : "";
        PonerRaizDatos(VARNHOLT_DATA);
        CargarComoElJuego();
    }
    void TearDown() override {
        PonerRaizDatos(raizAnterior.c_str());
        DefinicionesTest::TearDown();
    }

    void CargarComoElJuego() {
        for (const char* fichero : kFicherosObligatorios) {
            ASSERT_TRUE(ExisteFichero(fichero, nullptr)) << fichero;
        }
        for (const char* fichero : kFicherosJuego) {
            if (!ExisteFichero(fichero, nullptr)) {
                continue;
            }
            const bool esFormaciones = std::string(fichero) == kFormaciones;
            const int estado = esFormaciones ? CargarFormaciones(fichero)
                                             : CargarFicheroDefiniciones(fichero);
            ASSERT_EQ(estado, 0) << fichero;
        }
        CalcularRangoPotenciaUnidades();
    }

    std::string raizAnterior;
};

TEST_F(DatosMuestraTest, CargaSinUnSoloAviso) {
    for (const std::string& mensaje : mensajes) {
        ADD_FAILURE() << mensaje;
    }
    EXPECT_GT(DarNumeroFormaciones(), 0);
    EXPECT_GT(DarListaDefUnidades()->DarNumElementos(), 0);
    EXPECT_GT(DarListaDefProyectiles()->DarNumElementos(), 0);
    EXPECT_LE(DarPotenciaMinimaUnidades(), DarPotenciaMaximaUnidades());
}

TEST_F(DatosMuestraTest, CadaPuebloTieneSusTropas) {
    for (const char* pueblo : kPueblos) {
        for (const char* papel : kPapeles) {
            TDefUnidad* unidad = BuscarDefUnidadPorIdentificador(papel, pueblo);
            ASSERT_NE(unidad, nullptr) << pueblo << " " << papel;
            EXPECT_NE(unidad->base, nullptr) << unidad->tipo;
            EXPECT_NE(unidad->formacionEstandar, nullptr) << unidad->tipo;
            EXPECT_TRUE(unidad->TieneFormacion(unidad->formacionEstandar)) << unidad->tipo;
            EXPECT_NE(BuscarDefArma(unidad->tipo, "NORMAL"), nullptr) << unidad->tipo;
        }
        const TDefUnidad* centurion = BuscarDefUnidadPorIdentificador("CENTURION", pueblo);
        EXPECT_EQ(centurion->tipoEspecial, ESPECIAL_CENTURION);
        const TDefUnidad* maquina = BuscarDefUnidadPorIdentificador("MAQUINA", pueblo);
        EXPECT_EQ(maquina->tipoEspecial, ESPECIAL_MAQUINA);
        EXPECT_NE(maquina->armaEspecial, nullptr) << maquina->tipo;
        EXPECT_TRUE(maquina->TienePosicionesMaquina()) << maquina->tipo;
    }
}

TEST_F(DatosMuestraTest, MunicionesYArmasResueltas) {
    for (CIteradorLista<CGrupoArmas*> it(DarListaGruposArmas()); !it.Terminado(); it.Siguiente()) {
        const CGrupoArmas* grupo = it.DarElemento();
        EXPECT_NE(BuscarDefUnidad(grupo->tipoUnidad), nullptr) << grupo->tipoUnidad;
        for (int i = 0; i < grupo->armas.DarNumElementos(); i++) {
            const TDefArma* arma = grupo->armas[i];
            if (arma->municion[0] != '\0') {
                EXPECT_NE(BuscarDefProyectil(arma->municion), nullptr) << arma->municion;
            }
            EXPECT_GE(arma->rangoMax, arma->rangoMin) << arma->unidad << "/" << arma->estado;
        }
    }
    for (int i = 0; i < DarNumeroFormaciones(); i++) {
        const CDefFormacion* formacion = (*DarFormaciones())[i];
        EXPECT_GT(formacion->EvaluarFuncion(16), 0) << formacion->identificador;
        if (formacion->numFilasMaquina > 0) {
            EXPECT_NE(formacion->armaCuerpoCuerpo, nullptr) << formacion->identificador;
            EXPECT_NE(formacion->armaDefensaMaquina, nullptr) << formacion->identificador;
        }
    }
}

TEST_F(DatosMuestraTest, AnimalesSinDuenyo) {
    for (const char* tipo : {"CIERVO", "LOBO", "PAJARO", "ALDEANO"}) {
        const TDefUnidad* animal = BuscarDefUnidad(tipo);
        ASSERT_NE(animal, nullptr) << tipo;
        EXPECT_TRUE(animal->flags & FLAG_CRITTER) << tipo;
        EXPECT_EQ(animal->raza[0], '\0') << tipo;
    }
    EXPECT_EQ(BuscarDefUnidad("PAJARO")->flagsNoPasables, 0u);
    EXPECT_NE(BuscarDefArma("LOBO", "NORMAL"), nullptr);
}

// The reader ends a "//" comment only at a carriage return: a file with bare LF line ends would
// lose everything after its first comment.
TEST(DatosMuestra, FicherosDeDefinicionesConCRLF) {
    const std::filesystem::path carpeta = std::filesystem::path(VARNHOLT_DATA) / "Def";
    for (const auto& entrada : std::filesystem::recursive_directory_iterator(carpeta)) {
        if (!entrada.is_regular_file()) {
            continue;
        }
        std::ifstream fichero(entrada.path(), std::ios::binary);
        const std::string texto((std::istreambuf_iterator<char>(fichero)),
                                std::istreambuf_iterator<char>());
        for (size_t i = 0; i < texto.size(); i++) {
            if (texto[i] == '\n' && (i == 0 || texto[i - 1] != '\r')) {
                ADD_FAILURE() << entrada.path() << ": LF sin CR en el byte " << i;
                break;
            }
        }
    }
}

}  // namespace
