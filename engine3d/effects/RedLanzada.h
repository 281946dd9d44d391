#pragma once
// The net a net-carrying projectile throws: a square sheet of 11 x 11 vertices that unfolds from
// a small size to the size of the caught troop while it flies, turns a quarter turn and flutters,
// and as it comes down drapes over the troop's soldiers: what covers a soldier stays up, the rest
// sags and is smoothed. Handed to the effects list when the projectile ends, it fades out over
// half a second and the list deletes it.
#include <array>
#include <cstdint>

#include "base/Vector3.h"
#include "engine3d/effects/EntidadGrafica.h"
#include "engine3d/effects/TexturasEfectos.h"
#include "world/IEntidadGraficaRed.h"

constexpr int32_t kLadoRed = 11;
constexpr int32_t kVerticesRed = kLadoRed * kLadoRed;
constexpr int32_t kIndicesRed = 588;
constexpr int32_t kTriangulosRed = kIndicesRed / 3;
constexpr int32_t kMaxSoldadosRed = 100;
// The net's effect cell.
constexpr int32_t kCeldaRed = 17;

struct TVerticeRed {
    float reposoX = 0.0f;
    float alturaBase = 0.0f;
    float reposoZ = 0.0f;
    float fase = 0.0f;
    // One of the two is written by each update.
    TVector3 posiciones[2];
    float altura = 0.0f;
    TVector3 interpolada;
    bool banda = false;
};

class CRedLanzada : public CEntidadGrafica, public IEntidadGraficaRed {
public:
    // The list it will be given to by the projectile's calls.
    explicit CRedLanzada(CListaEfectos* listaDestino = nullptr) : listaDestino(listaDestino) {}
    ~CRedLanzada() override = default;

    // At the launch point; the heading is kept for saved games; the start size is 0.4 of the
    // width and depth. 0.
    int32_t Init(CListaEfectos* nuevaLista, float x, float y, float z, float guardado,
                 float ancho, float fondo);
    void PonerPosicion(float x, float y, float z) { posicion = CrearVector3(x, y, z); }
    // The target troop: its position, its soldiers (the first 100 drape the net), heading and
    // size. The first call runs one update at once.
    void PonerObjetivo(float x, float y, float z, const TVector3* soldados, int32_t numSoldados,
                       float rumbo, float ancho, float fondo);
    float DarAnchoInicial() const { return anchoInicial * 2.5f; }
    float DarFondoInicial() const { return fondoInicial * 2.5f; }

    // CEntidadGrafica.
    void Interpolar(void* contexto, float t) override;
    void Dibujar(CRenderContext* contexto) override;
    void Actualizar(uint32_t tiempoMs) override;
    float DarClaveOrden() override { return 0.0f; }
    void DarCaja(TVector3* minimo, TVector3* maximo) override;

    // IEntidadGraficaRed.
    [[nodiscard]] int Init(const TVector3& punto, float orientacion, float ancho,
                           float fondo) override;
    void Registrar() override { CEntidadGrafica::Registrar(); }
    void PonerMostrada(bool valor) override { CEntidadGrafica::PonerMostrada(valor); }
    void PonerPosicionProyectil(const TVector3& p) override { PonerPosicion(p.x, p.y, p.z); }
    void PonerTropa(const TVector3& p, const TVector3* soldados, int numSoldados,
                    float orientacion, float ancho, float fondo) override {
        PonerObjetivo(p.x, p.y, p.z, soldados, numSoldados, orientacion, ancho, fondo);
    }
    float DarOrientacion() const override { return guardado; }
    float DarAncho() const override { return DarAnchoInicial(); }
    float DarFondo() const override { return DarFondoInicial(); }

    // For the tests.
    const TVerticeRed& DarVertice(int32_t k) const { return vertices[size_t(k)]; }
    const std::array<uint16_t, kIndicesRed>& DarIndices() const { return indices; }
    int32_t DarConjunto() const { return actual; }
    int32_t DarNumSoldados() const { return numSoldados; }
    bool IsCubierto(int32_t triangulo) const { return cubiertos[size_t(triangulo)]; }
    // The vertex colour's alpha of the next draw.
    uint32_t DarAlfa() const;
    float DarProgreso() const;
    int32_t DarFundido() const { return fundido; }

private:
    void ConstruirIndices();
    void ConstruirVertices();
    void Colocar(int32_t conjunto, float s, const TVector3& p);
    void Cubrir(int32_t conjunto);
    void Alzar(int32_t conjunto, float s, const TVector3& p);
    void Alisar(int32_t conjunto);
    void Fundir();
    int32_t Pasos() const;

    CListaEfectos* listaDestino = nullptr;
    TVector3 posicion;
    TVector3 objetivo;
    float rumboObjetivo = 0.0f;
    float anchoFinal = 1.0f;
    float fondoFinal = 1.0f;
    float anchoInicial = 0.0f;
    float fondoInicial = 0.0f;
    TVector3 inicio;
    TRegistroDibujo registro;
    std::array<uint16_t, kIndicesRed> indices{};
    std::array<TVerticeRed, kVerticesRed> vertices{};
    int32_t actual = 0;
    float factorAlfa = 0.1f;
    float asiento = 0.0f;
    std::array<float, 2 * kMaxSoldadosRed> soldados{};
    int32_t numSoldados = 0;
    bool primerObjetivo = true;
    TVector3 cajaMin;
    TVector3 cajaMax;
    int32_t fundido = 0;
    float guardado = 0.0f;
    std::array<bool, kTriangulosRed> cubiertos{};
    std::array<bool, kVerticesRed> tocando{};
};
