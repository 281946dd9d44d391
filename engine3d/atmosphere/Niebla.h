#pragma once
// The map's ground mist: patches of triangles read from the map's fog file, tinted by their
// vertex colours (alpha included), darkened by the terrain's light and covered with one small
// texture whose alpha drifts slowly: a 9 x 9 field of independent sine waves, blended smoothly
// into a 64 x 64 tile that repeats every 50 units. It lives in the effects list, which steps it
// every tick, blends it every frame and draws it in its last pass. Its phases come from
// presentation's generator: the mist never moves what peers share.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Vector3.h"
#include "engine3d/effects/EntidadGrafica.h"

class CLectorAgua;
class CRenderDevice;
class CTextura;

constexpr int32_t kLadoTexturaNiebla = 64;
constexpr int32_t kCeldasCampoNiebla = 9;
// Pixels along a field cell; the intensity buffer is 9 x 9 cells of them.
constexpr int32_t kPixelesCeldaNiebla = 8;
constexpr int32_t kLadoBufferNiebla = kCeldasCampoNiebla * kPixelesCeldaNiebla;
// Blended rings inside a field cell, from the outside in.
constexpr int32_t kAnillosCeldaNiebla = 3;

struct TVerticeNiebla {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t color = 0;  // ARGB as in the file
    int32_t luz = 0;     // the terrain's sample nearest to (x, z); 0 without terrain
    int32_t rojo = 0, verde = 0, azul = 0;
};

struct TParcheNiebla {
    std::vector<TVerticeNiebla> vertices;
    std::vector<uint16_t> indices;  // a triangle list, each below the vertex count
    TVector3 minimo;
    TVector3 maximo;
    bool visible = false;
};

// One wave of the phase field.
struct TCeldaNiebla {
    float angulo = 0.0f;     // radians
    float velocidad = 0.0f;  // radians per tick
    float valor = 0.0f;      // 0 to 1
};

class CNiebla : public CEntidadGrafica {
public:
    CNiebla();
    ~CNiebla() override;

    // Empty on the list: the phase field drawn, the weight tables, the empty box, and the fog
    // texture made on the list's render device, with which it registers. 0, or 1 when the
    // texture cannot be made (everything released).
    [[nodiscard]] int32_t Init(CListaEfectos* nuevaLista);
    // The patches of the fog file in place of any earlier ones. 0; 1 when the file cannot be
    // read or holds a count or an index it cannot hold (then no patches).
    [[nodiscard]] int32_t Cargar(const char* fichero);
    [[nodiscard]] int32_t CargarDeMemoria(const uint8_t* datos, size_t tamano);

    // --- graphic entity ---
    void Liberar() override;
    [[nodiscard]] int32_t Restaurar(CRenderDevice& dispositivo, plat::GfxSystem& sistema) override;
    // The ticks since the last frame and this frame's factor give how far the texture drifts;
    // it drifts only while a patch is in view of the context (a CRenderContext).
    void Interpolar(void* contexto, float f) override;
    void Dibujar(CRenderContext* contexto) override;
    // Everything released; nothing when not initialised.
    void Reset() override;
    void Actualizar(uint32_t tiempoMs) override;
    float DarClaveOrden() override { return 0.0f; }
    void DarCaja(TVector3* minimo, TVector3* maximo) override;
    int32_t DarPasada() const override { return 1; }

    // The field advanced by dt ticks, blended into the intensity buffer and uploaded.
    void AnimarTextura(float dt);

    // --- what tests read ---
    const std::vector<TParcheNiebla>& DarParches() const { return parches; }
    const TCeldaNiebla& DarCeldaCampo(int32_t fila, int32_t columna) const {
        return campo[size_t(fila * kCeldasCampoNiebla + columna)];
    }
    uint8_t DarIntensidad(int32_t fila, int32_t columna) const {
        return intensidad[size_t(fila * kLadoBufferNiebla + columna)];
    }
    uint32_t DarTicks() const { return ticks; }
    CTextura* DarTextura() const { return textura.get(); }

private:
    // Engine flag 0x8 stops the mist altogether.
    bool Apagada() const;
    [[nodiscard]] int32_t CrearTextura(CRenderDevice* nuevoDispositivo, plat::GfxSystem* sistema);
    void IniciarCampo();
    void CalcularPesos();
    void QuitarParches();
    bool LeerParche(CLectorAgua& lector, TParcheNiebla* parche) const;
    void Colocar(TParcheNiebla* parche);
    // The elapsed ticks for the factor f; the count starts again.
    float Transcurrido(float f);
    void AvanzarCampo(float dt);
    void TrazarLineasCampo();
    void RellenarCelda(int32_t i, int32_t j);
    void SubirTextura();
    void DibujarParche(CRenderDevice* dispositivo, const TParcheNiebla& parche) const;
    uint32_t ColorVertice(const TVerticeNiebla& vertice) const;
    uint8_t& Pixel(int32_t fila, int32_t columna) {
        return intensidad[size_t(fila * kLadoBufferNiebla + columna)];
    }

    TVector3 minimo;
    TVector3 maximo;
    CRenderDevice* dispositivo = nullptr;
    bool registrada = false;
    uint32_t ticks = 0;
    float ultimaFraccion = 0.0f;
    std::unique_ptr<CTextura> textura;
    std::array<TCeldaNiebla, kCeldasCampoNiebla * kCeldasCampoNiebla> campo{};
    std::array<uint8_t, kLadoBufferNiebla * kLadoBufferNiebla> intensidad{};
    // Smooth-step weights, x 256: along the field lines (k / 8), across each ring's sides
    // ((m + 1) / (n + 1)) and from a ring's side to the next line (1 / (n + 1)); with each its
    // complement.
    std::array<int32_t, kPixelesCeldaNiebla> pesoLinea{};
    std::array<int32_t, kPixelesCeldaNiebla> pesoLineaInverso{};
    std::array<std::array<int32_t, kPixelesCeldaNiebla>, kAnillosCeldaNiebla> pesoAnillo{};
    std::array<std::array<int32_t, kPixelesCeldaNiebla>, kAnillosCeldaNiebla> pesoAnilloInverso{};
    std::array<int32_t, kAnillosCeldaNiebla> pesoBorde{};
    std::array<int32_t, kAnillosCeldaNiebla> pesoBordeInverso{};
    std::vector<TParcheNiebla> parches;
};
