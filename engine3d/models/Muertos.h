#pragma once
// The bodies left on the ground. When a soldier or critter dies its graphic object is copied into
// a 3D corpse frozen in its last pose, which fades out over two seconds while a flat picture of a
// corpse (a quad lying on the ground, one cell of a 4 x 4 atlas) fades in at the same spot and
// stays while the player sees it. Both can carry a shadow quad. Corpses show only where the fog
// of war lets the player see, and go after a while out of sight. The kinds of corpse come from
// "Def\muertos.dat", one *UNIDAD per unit model.
#include <cstdint>
#include <vector>

#include "base/Cuaternion.h"
#include "base/Matriz4.h"
#include "base/Vector3.h"
#include "engine3d/models/InstanciaModelo.h"
#include "render/draw/RenderContext.h"

class CCacheTexturas;
class CObjetoGrafico;
class CTextura;
struct TMallaModelo;
struct TMallaTerreno;
struct TPistaVertices;

constexpr int32_t kMaxDefinicionesMuerto = 64;
constexpr int32_t kTamPoolMuertos = 4096;
// Quads drawn per batch.
constexpr int32_t kQuadsLoteMuertos = 400;
// Render option: flat corpses skip the view test.
constexpr int32_t kMuertosSinTestVista = 0x1;
// A body's 3D copy fades over this long; its flat picture fades in over the same time.
constexpr int32_t kMsFundidoMuerto = 2000;
// A 3D corpse out of sight for longer than this goes.
constexpr int32_t kMsMuerto3DOculto = 2000;
// A flat corpse out of sight for this long or longer goes.
constexpr int32_t kMsMuertoPlanoOculto = 30001;
// A visibility byte above this is seen.
constexpr uint8_t kUmbralVisibleMuerto = 128;
// The longest unit model name a definition keeps.
constexpr int kTamNombreMotorMuerto = 32;
constexpr int kTamRutaMuerto = 256;

// One *UNIDAD of the file.
struct TDefinicionMuerto {
    char motor[kTamNombreMotorMuerto] = "";
    // "FX\<name>" of *TEXTURA; empty when none.
    char textura[kTamRutaMuerto] = "";
    TVector3 offset;
    float mitadAncho = 0.0f;
    float mitadFondo = 0.0f;
    CTextura* imagen = nullptr;
    int32_t primeraImagen = 0;
    float mitadAnchoSombra = 0.0f;
    float mitadFondoSombra = 0.0f;
    TVector3 offsetSombra;
    int32_t idSombra = 0;
    // The texture slot; -1 without a texture.
    int32_t hueco = -1;
    // All three shadow keywords were given.
    bool conSombra = false;
};

struct TQuadMuerto {
    TVerticeTextura v[4];
};

struct TMuertoPlano {
    TQuadMuerto quad;
    int32_t ultimoDibujo = 0;
    // Index of its point among the terrain's half-cell visibility bytes; -1 without a map.
    int32_t desplazamiento = -1;
    int32_t creacion = 0;
    TQuadMuerto sombra;
    bool conSombra = false;
    bool visible = false;
    TVector3 posicion;
    // Next in its slot's list or in the free list; -1 at the end.
    int32_t siguiente = -1;
};

struct TMuerto3D {
    const TPistaVertices* pista = nullptr;
    int32_t frame = 0;
    int32_t tipo = 0;
    TMallaModelo* malla = nullptr;
    TMatriz4 matriz;
    // The graphic object's texture slots: a vertex-animated body wears the first two, a bone
    // skin every slot its sub-meshes take (a soldier's tunic of its player's colour is its
    // third), since the mesh it shares with the living keeps whichever was drawn last.
    CTextura* texturas[kHuecosTextura] = {};
    TVector3 centro;
    int32_t ultimoVisto = 0;
    int32_t variante = 0;
    const TDefinicionMuerto* definicion = nullptr;
    int32_t desplazamiento = -1;
    // One per bone, for a bone skin that was animated; else empty.
    std::vector<TMatriz4> huesos;
    int32_t creacion = 0;
    TQuadMuerto sombra;
    bool conSombra = false;
    bool visible = false;
    int32_t cubo = -1;
    int32_t siguiente = -1;
};

class CMuertos {
public:
    CMuertos() = default;
    ~CMuertos() { End(); }
    CMuertos(const CMuertos&) = delete;
    CMuertos& operator=(const CMuertos&) = delete;

    // Reads the definitions and loads their pictures and the shadow picture through the cache.
    // 0, or 1 when the file cannot be read or a definition's picture does not load (the manager
    // is then empty).
    [[nodiscard]] int32_t Init(const char* fichero, CCacheTexturas* cache);
    void End();
    bool IsIniciado() const { return iniciado; }

    // A corpse of the definition named like the unit model: with a graphic object its 3D copy
    // (and a flat picture unless one lies near), without one a flat picture alone, turned by the
    // orientation at the position with the variant's atlas picture. The map width gives the
    // visibility offset (0: none). 0, or 1 when no definition has that name.
    int32_t Anyadir(const char* motor, int32_t variante, const TCuaternion& orientacion,
                    const TVector3& posicion, CObjetoGrafico* objeto, int32_t anchoMapa);
    // The game time in milliseconds.
    void PonerTiempo(int32_t milisegundos) { tiempoActual = milisegundos; }
    // Shadows, flat corpses and 3D corpses, each where the player sees; options:
    // kMuertosSinTestVista.
    void Render(CRenderContext* contexto, const TMallaTerreno& malla, int32_t opciones);

    const TDefinicionMuerto* BuscarDefinicion(const char* motor) const;
    int32_t DarNumDefiniciones() const { return int32_t(definiciones.size()); }
    const TDefinicionMuerto& DarDefinicion(int32_t i) const { return definiciones[size_t(i)]; }
    int32_t DarNumHuecos() const { return int32_t(texturasHuecos.size()); }
    CTextura* DarTexturaSombras() const { return texturaSombras; }
    int32_t DarNumPlanos() const { return usadosPlanos; }
    int32_t DarNumMuertos3D() const { return usados3D; }
    // The flat corpses of a texture slot, newest first.
    std::vector<const TMuertoPlano*> DarPlanos(int32_t hueco) const;
    // The 3D corpses, bucket by bucket in the used list's order.
    std::vector<const TMuerto3D*> DarMuertos3D() const;

    // Exposed for the tests: the atlas picture's quad of a definition's size and offset.
    static void ConstruirQuad(const TMatriz4& matriz, float mitadAncho, float mitadFondo,
                              const TVector3& offset, int32_t imagen, TQuadMuerto* quad);

private:
    struct TCubo {
        int32_t primero = -1;
        int32_t posicionUsado = -1;
    };

    [[nodiscard]] int32_t LeerFichero(const char* fichero);
    [[nodiscard]] int32_t CargarTexturas(CCacheTexturas* cache);
    void CrearPools();
    bool PlanoCerca(const TVector3& punto) const;
    int32_t TomarPlano();
    void EnlazarPlano(int32_t indice, int32_t hueco);
    void AnyadirMuerto3D(const TDefinicionMuerto& definicion, int32_t variante,
                         CObjetoGrafico* objeto, int32_t desplazamiento);
    void LlenarMuerto3D(TMuerto3D& muerto, CObjetoGrafico* objeto);
    void AnyadirPlano(const TDefinicionMuerto& definicion, const TMatriz4& matriz, int32_t imagen,
                      const TVector3& posicion, int32_t desplazamiento, const TMuerto3D* origen);
    void MeterEnCubo(int32_t indice, int32_t cubo);
    void QuitarMuerto3D(int32_t indice);
    bool Visto(int32_t desplazamiento, const TMallaTerreno& malla) const;
    void MarcarVisibles(CRenderContext* contexto, const TMallaTerreno& malla, int32_t opciones);
    void DibujarPlanos(CRenderContext* contexto);
    void DibujarMuertos3D(CRenderContext* contexto);
    bool DibujarMuerto3D(CRenderContext* contexto, TMuerto3D& muerto);

    bool iniciado = false;
    std::vector<TDefinicionMuerto> definiciones;
    std::vector<TMuertoPlano> planos;
    std::vector<TMuerto3D> muertos3D;
    int32_t libresPlanos = -1;
    int32_t libres3D = -1;
    int32_t usadosPlanos = 0;
    int32_t usados3D = 0;
    // Per texture slot, the head of its flat corpses and its texture.
    std::vector<int32_t> listasHuecos;
    std::vector<CTextura*> texturasHuecos;
    int32_t tiempoPrevio = -1;
    int32_t tiempoActual = -1;
    // Buckets by slot-0 texture index + 1 (255: not vertex-animated), grown on demand; the
    // buckets in use, in the order they are drawn.
    std::vector<TCubo> cubos;
    std::vector<int32_t> cubosUsados;
    CTextura* texturaSombras = nullptr;
    char rutaSombras[kTamRutaMuerto] = "";
};
