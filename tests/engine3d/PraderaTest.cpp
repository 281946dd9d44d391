// The visual meadow over a recorded ground: burning, spreading and cleaning at the grid's edges,
// the block cache, batches, sway and a saved cell's round trip.
#include "engine3d/terrain/Pradera.h"

#include <vector>

#include <gtest/gtest.h>

#include "render/AleatorioPresentacion.h"

namespace {

// The ground's colour samples, every brightness full.
class CSueloPrueba : public ISueloPradera {
public:
    CSueloPrueba(int32_t ancho, int32_t alto)
        : ancho(2 * ancho + 1), colores(static_cast<size_t>(this->ancho * (2 * alto + 1)), 0xFF808080u) {}
    uint32_t DarColorBase(int32_t sx, int32_t sz) const override {
        return colores[static_cast<size_t>(sz * ancho + sx)];
    }
    void PonerColorBase(uint32_t color, int32_t sx, int32_t sz) override {
        colores[static_cast<size_t>(sz * ancho + sx)] = color;
    }
    uint8_t DarBrillo(int32_t, int32_t) const override { return brillo; }

    int32_t ancho;
    std::vector<uint32_t> colores;
    uint8_t brillo = 255;
};

// Every rectangle in view; every batch kept.
class CPraderaPrueba : public CPradera {
public:
    struct TLote {
        int32_t vertices;
        int32_t indices;
        int32_t indiceMaximo;
    };
    void DibujarTodo() {
        lotes.clear();
        DibujarCeldas(nullptr);
    }
    std::vector<TLote> lotes;

protected:
    int32_t ProbarRectangulo(CRenderContext*, int32_t, int32_t, int32_t, int32_t) override {
        return kVisibleDentro;
    }
    void EnviarLote(CRenderContext*, const TVerticeTextura*, int32_t numVertices,
                    const uint16_t* indices, int32_t numIndices) override {
        int32_t maximo = 0;
        for (int32_t i = 0; i < numIndices; i++) maximo = std::max<int32_t>(maximo, indices[i]);
        lotes.push_back({numVertices, numIndices, maximo});
    }
};

// A blade: two ground vertices and a tip one unit up, near the cell's centre.
TModeloPradera Brizna() {
    TModeloPradera modelo;
    modelo.vertices = {{0.4f, 0.0f, 0.5f, 0.0f, 1.0f},
                       {0.6f, 0.0f, 0.5f, 1.0f, 1.0f},
                       {0.5f, 1.0f, 0.5f, 0.5f, 0.0f}};
    modelo.indices = {0, 1, 2};
    return modelo;
}

// A model of n vertices and m indices.
TModeloPradera ModeloDe(int32_t n, int32_t m) {
    TModeloPradera modelo;
    modelo.vertices.resize(static_cast<size_t>(n), {0.5f, 0.2f, 0.5f, 0.0f, 0.0f});
    for (int32_t i = 0; i < m; i++) modelo.indices.push_back(static_cast<uint16_t>(i % n));
    return modelo;
}

class PraderaTest : public ::testing::Test {
protected:
    void Iniciar(int32_t ancho, int32_t alto, TModeloPradera modelo = Brizna()) {
        suelo = std::make_unique<CSueloPrueba>(ancho, alto);
        std::vector<TModeloPradera> modelos;
        modelos.push_back(std::move(modelo));
        ASSERT_EQ(pradera.IniciarModelos(std::move(modelos), nullptr, ancho, alto, suelo.get()), 0);
    }
    void Plantar(int32_t c, int32_t r, bool extender = false) {
        pradera.PonerCelda(c, r, 0, 0.0f, 40, 200, 100, extender);
    }
    uint8_t Modelo(int32_t c, int32_t r) { return pradera.DarCelda(c, r)->modelo; }
    float Hundimiento(int32_t c, int32_t r) { return pradera.DarCelda(c, r)->hundimiento; }

    std::unique_ptr<CSueloPrueba> suelo;
    CPraderaPrueba pradera;
};

TEST_F(PraderaTest, BurningSinksAndDarkensACellAndEmptiesItWhenAlone) {
    struct Caso {
        float parte;
        bool vecina;
        float hundimiento;
        uint8_t verde;
        uint8_t modelo;
    };
    const Caso casos[] = {
        {0.5f, false, -0.4f, 150, 0},
        {0.99f, true, -0.792f, 101, 0},
        {0.99f, false, -1.0f, 101, kSinHierba},
        {1.0f, false, -1.0f, 100, kSinHierba},
    };
    for (const Caso& caso : casos) {
        Iniciar(8, 8);
        Plantar(4, 4);
        if (caso.vecina) Plantar(5, 4);
        pradera.Quemar(4, 4, caso.parte);
        const TCeldaPradera* celda = pradera.DarCelda(4, 4);
        EXPECT_NEAR(celda->hundimiento, caso.hundimiento, 1e-6f) << caso.parte;
        EXPECT_EQ(celda->color[1], caso.verde) << caso.parte;
        EXPECT_EQ(celda->colorOriginal[1], 200) << caso.parte;
        EXPECT_EQ(celda->modelo, caso.modelo) << caso.parte;
    }
    // A cell burnt below visibility no longer burns.
    Iniciar(8, 8);
    Plantar(4, 4);
    Plantar(5, 4);
    pradera.Quemar(4, 4, 0.99f);
    pradera.Quemar(4, 4, 0.1f);
    EXPECT_NEAR(Hundimiento(4, 4), -0.792f, 1e-6f);
}

TEST_F(PraderaTest, ABurntOutCellScorchesOnlyBrightGround) {
    Iniciar(8, 8);
    PonerSemillaAleatorioPresentacion(3);
    for (int32_t i = 0; i < 4; i++) {
        suelo->PonerColorBase(0x40DC965Au, 6 + (i & 1), 6 + (i >> 1));  // (220, 150, 90)
    }
    Plantar(3, 3);
    pradera.Quemar(3, 3, 1.0f);
    for (int32_t i = 0; i < 4; i++) {
        EXPECT_EQ(suelo->DarColorBase(6 + (i & 1), 6 + (i >> 1)), 0x40C8965Au) << i;
    }
    EXPECT_EQ(suelo->DarColorBase(8, 6), 0xFF808080u);
}

TEST_F(PraderaTest, SpreadingStaysOffTheFirstAndLastRowsAndColumns) {
    Iniciar(6, 5);
    Plantar(1, 1, true);
    Plantar(4, 3, true);
    for (int32_t r = 0; r < 5; r++) {
        for (int32_t c = 0; c < 6; c++) {
            const bool plantada = (c == 1 && r == 1) || (c == 4 && r == 3);
            const bool cerca = (c >= 1 && c <= 2 && r >= 1 && r <= 2) ||
                               (c >= 3 && c <= 4 && r >= 2 && r <= 3);
            EXPECT_EQ(Modelo(c, r), cerca ? 0 : kSinHierba) << c << "," << r;
            if (cerca && !plantada) {
                // Hidden, carrying the cell's height and colour for the edge's blend.
                EXPECT_FLOAT_EQ(Hundimiento(c, r), -1.0f);
                EXPECT_EQ(pradera.DarCelda(c, r)->color[1], 200);
            }
        }
    }
}

TEST_F(PraderaTest, RowAndColumnZeroAreNeitherCleanedNorCounted) {
    Iniciar(6, 6);
    // Visible grass in column 0 does not keep a burnt cell of column 1.
    pradera.PonerCelda(0, 2, 0, 0.0f, 1, 2, 3, false);
    Plantar(1, 2);
    pradera.Quemar(1, 2, 1.0f);
    EXPECT_EQ(Modelo(1, 2), kSinHierba);
    EXPECT_EQ(Modelo(0, 2), 0);
    // A hidden cell of row 0 left by nothing is not cleaned; one of row 1 is.
    const uint8_t color[3] = {1, 2, 3};
    pradera.CargarCelda(3, 0, 0, -0.9f, 0.0f, color, color);
    ASSERT_EQ(Modelo(3, 0), 0);
    pradera.PonerCelda(3, 2, 0, 0.0f, 1, 2, 3, false);
    Plantar(3, 1);
    pradera.Quemar(3, 2, 1.0f);
    pradera.Quemar(3, 1, 1.0f);
    EXPECT_EQ(Modelo(3, 0), 0);
    EXPECT_EQ(Modelo(3, 1), kSinHierba);
}

TEST_F(PraderaTest, RemovingGrassCleansHiddenNeighbours) {
    Iniciar(6, 6);
    Plantar(2, 2, true);
    EXPECT_EQ(Modelo(3, 3), 0);
    pradera.PonerCelda(2, 2, kSinHierba, 0.0f, 0, 0, 0, false);
    EXPECT_EQ(Modelo(2, 2), kSinHierba);
    EXPECT_EQ(Modelo(3, 3), kSinHierba);
    EXPECT_FLOAT_EQ(Hundimiento(2, 2), -1.0f);
}

TEST_F(PraderaTest, ACellWhoseBlockWasTakenRebuildsWhenNextDrawn) {
    Iniciar(50, 41);
    for (int32_t r = 0; r < 41; r++) {
        for (int32_t c = 0; c < 50; c++) Plantar(c, r);
    }
    pradera.DibujarTodo();
    // 2,050 visible cells share 1,998 blocks: every cell is built once within the frame.
    EXPECT_EQ(pradera.DarBloquesReconstruidos(), 50 * 41);
    // The first 52 cells lost their blocks to the last ones; the rest still own theirs.
    const int32_t antes = pradera.DarBloquesReconstruidos();
    TVerticeTextura vertices[kMaxVerticesModeloPradera];
    ASSERT_EQ(pradera.DarVerticesCelda(49, 40, vertices), 3);
    EXPECT_EQ(pradera.DarBloquesReconstruidos(), antes);
    ASSERT_EQ(pradera.DarVerticesCelda(0, 0, vertices), 3);
    EXPECT_EQ(pradera.DarBloquesReconstruidos(), antes + 1);
    EXPECT_FLOAT_EQ(vertices[0].x, 0.4f);
    EXPECT_FLOAT_EQ(vertices[0].z, 0.5f);
}

TEST_F(PraderaTest, BatchesStayWithinTheirVertexAndIndexRoom) {
    Iniciar(20, 20, ModeloDe(30, 198));
    for (int32_t r = 0; r < 20; r++) {
        for (int32_t c = 0; c < 20; c++) Plantar(c, r);
    }
    pradera.DibujarTodo();
    ASSERT_FALSE(pradera.lotes.empty());
    int32_t indices = 0;
    for (const auto& lote : pradera.lotes) {
        EXPECT_LE(lote.vertices, CPradera::kVerticesLote);
        EXPECT_LE(lote.indices, CPradera::kIndicesLote);
        EXPECT_LT(lote.indiceMaximo, lote.vertices);
        indices += lote.indices;
    }
    EXPECT_EQ(indices, 400 * 198);
}

TEST_F(PraderaTest, ModelsLargerThanABlockAreRefused) {
    struct Caso {
        int32_t vertices;
        int32_t indices;
        int resultado;
    };
    const Caso casos[] = {{30, 200, 0}, {31, 3, 1}, {3, 201, 1}};
    for (const Caso& caso : casos) {
        CSueloPrueba sueloCaso(4, 4);
        std::vector<TModeloPradera> modelos{ModeloDe(caso.vertices, caso.indices)};
        CPradera otra;
        EXPECT_EQ(otra.IniciarModelos(std::move(modelos), nullptr, 4, 4, &sueloCaso),
                  caso.resultado)
            << caso.vertices;
        EXPECT_EQ(otra.EstaIniciada(), caso.resultado == 0);
    }
    // An index past the model's vertices would read past the block.
    TModeloPradera roto = Brizna();
    roto.indices.push_back(3);
    std::vector<TModeloPradera> modelos{roto};
    CPradera otra;
    EXPECT_EQ(otra.IniciarModelos(std::move(modelos), nullptr, 4, 4, nullptr), 1);
}

TEST_F(PraderaTest, TheWaveSwaysOnlyTheBladesOwnHeight) {
    Iniciar(6, 6);
    // Neighbours alike, so that the blend at the blade's feet changes nothing.
    for (int32_t r = 1; r <= 3; r++) {
        for (int32_t c = 1; c <= 3; c++) pradera.PonerCelda(c, r, 0, 3.0f, 40, 200, 100, false);
    }
    pradera.Actualizar(0);
    pradera.Actualizar(400);
    pradera.Preparar(0.5f);
    EXPECT_FLOAT_EQ(pradera.DarFaseDibujo(), 0.4f);
    TVerticeTextura vertices[kMaxVerticesModeloPradera];
    ASSERT_EQ(pradera.DarVerticesCelda(2, 2, vertices), 3);
    // The ground vertices stay at the base height; the tip moves by at most a tenth of a unit.
    EXPECT_FLOAT_EQ(vertices[0].y, 3.0f);
    const float balanceo = 1.0f + 0.1f * std::sin(128.0f * (0.3f * 2.5f + 0.7f * 2.5f) + 0.4f);
    EXPECT_NEAR(vertices[2].y, 3.0f + balanceo, 1e-5f);
    // A sway below one darkens the colour with it; the ground vertices keep the full colour.
    EXPECT_EQ(vertices[0].color, 0xFF64C828u);
    EXPECT_EQ((vertices[2].color >> 8) & 0xFF,
              static_cast<uint32_t>(200.0f * std::min(1.0f, balanceo)));
}

TEST_F(PraderaTest, TheLightOfTheGroundTintsTheGrass) {
    Iniciar(6, 6);
    suelo->brillo = 128;
    for (int32_t r = 1; r <= 3; r++) {
        for (int32_t c = 1; c <= 3; c++) Plantar(c, r);
    }
    TVerticeTextura vertices[kMaxVerticesModeloPradera];
    ASSERT_EQ(pradera.DarVerticesCelda(2, 2, vertices), 3);
    EXPECT_EQ((vertices[0].color >> 8) & 0xFF, static_cast<uint32_t>(200.0f * 128.0f / 255.0f));
}

TEST_F(PraderaTest, ASavedCellComesBackAsItWasKept) {
    Iniciar(8, 8);
    Plantar(3, 3);
    Plantar(4, 3);
    pradera.Quemar(3, 3, 0.5f);
    TEstadoCeldaPradera estado;
    pradera.DarEstadoCelda(3, 3, &estado);
    EXPECT_EQ(estado.estado, 0);
    EXPECT_EQ(estado.primeros[1], 150);
    EXPECT_EQ(estado.segundos[1], 200);

    CPraderaPrueba otra;
    CSueloPrueba otroSuelo(8, 8);
    std::vector<TModeloPradera> modelos{Brizna()};
    ASSERT_EQ(otra.IniciarModelos(std::move(modelos), nullptr, 8, 8, &otroSuelo), 0);
    otra.RestaurarEstadoCelda(3, 3, estado);
    const TCeldaPradera* celda = otra.DarCelda(3, 3);
    EXPECT_EQ(celda->modelo, 0);
    EXPECT_FLOAT_EQ(celda->hundimiento, -0.4f);
    EXPECT_FLOAT_EQ(celda->alturaBase, 0.0f);
    // Both colours come back as the unburnt one.
    EXPECT_EQ(celda->color[1], 200);
    EXPECT_EQ(celda->colorOriginal[1], 200);
    // A visible saved cell spreads hidden neighbours around it.
    EXPECT_EQ(otra.DarCelda(4, 4)->modelo, 0);
    // An empty saved cell restores nothing.
    TEstadoCeldaPradera vacio;
    vacio.estado = kSinHierba;
    otra.RestaurarEstadoCelda(6, 6, vacio);
    EXPECT_EQ(otra.DarCelda(6, 6)->modelo, kSinHierba);
}

}  // namespace
