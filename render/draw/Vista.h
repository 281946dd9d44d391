#pragma once
// What a render context looks through: the projection (perspective field of view or orthographic
// size, near and far, aspect, projection window), the camera pose, the matrices derived from them
// and the six frustum planes in camera and in world space. Left-handed, y up, the camera looks
// along +z; projected depth runs from 0 at the near plane to 1 at the far plane.
#include <cstdint>

#include "base/Cuaternion.h"
#include "base/Matriz4.h"
#include "base/Vector3.h"

// Plane order of the frustum and the bit of each in a plane mask.
enum TPlanoVista : int32_t {
    PLANO_CERCA = 0,
    PLANO_LEJOS = 1,
    PLANO_IZQUIERDA = 2,
    PLANO_DERECHA = 3,
    PLANO_ARRIBA = 4,
    PLANO_ABAJO = 5,
    NUM_PLANOS_VISTA = 6,
};

// A plane by its normal (pointing out of the view volume) and one point of it.
struct TPlanoPunto {
    TVector3 normal;
    TVector3 punto;
};

class CVista {
public:
    virtual ~CVista() = default;
    // Init with the other vista's settings and pose.
    virtual void Configurar(const CVista& otra);
    // Field of view in radians (orthographic: the size s, showing x in [-2s, 2s]); the window is
    // left (w0), top (w2), right (w1), bottom (w3) in clip-space units. Returns 0.
    virtual int Init(float campoVision, float cerca, float lejos, float aspecto,
                     const TCuaternion& orientacion, const TVector3& posicion, float w0, float w2,
                     float w1, float w3, bool ortogonal);
    // Marks the vista unusable; returns whether it was initialised.
    bool End();

    void PonerAspecto(float aspecto);
    void PonerCampoVision(float campoVision);
    void PonerCercaLejos(float cerca, float lejos);
    // Takes effect at the next projection rebuild.
    void PonerVentana(float w0, float w2, float w1, float w3);
    void PonerOrientacionPosicion(const TCuaternion& orientacion, const TVector3& posicion);
    // The world-to-camera transform given as its rotation and translation.
    void PonerTransformacionVista(const TCuaternion& rotacion, const TVector3& traslacion);
    // 0, or 1 (nothing changed) when eye and target coincide or no up direction can be made.
    int MirarDesde(const TVector3& ojo, const TVector3& objetivo, const TVector3& arriba);

    bool EstaInicializada() const { return inicializada; }
    bool EsOrtogonal() const { return ortogonal; }
    float DarCampoVision() const { return campoVision; }
    float DarCerca() const { return cerca; }
    float DarLejos() const { return lejos; }
    float DarAspecto() const { return aspecto; }
    const TCuaternion& DarOrientacion() const { return orientacion; }
    const TVector3& DarPosicion() const { return posicion; }
    const TMatriz4& DarVista() const { return vista; }
    const TMatriz4& DarProyeccion() const { return proyeccion; }
    const TMatriz4& DarVistaProyeccion() const { return vistaProyeccion; }
    const TMatriz4& DarVistaInversa() const { return vistaInversa; }
    const TPlanoPunto& DarPlanoVista(int i) const { return planosVista[i]; }
    const TPlanoPunto& DarPlanoMundo(int i) const { return planosMundo[i]; }
    float DarDistanciaPlano(int i) const { return dMundo[i]; }
    // The far plane's corners in world space: left-bottom, left-top, right-bottom, right-top.
    void DarEsquinasLejanas(TVector3 esquinas[4]) const;

private:
    void CalcularProyeccion();
    void CalcularProyeccionPerspectiva();
    void CalcularProyeccionOrtogonal();
    // View-projection, inverse view and the world planes from the view and the camera planes.
    void ActualizarMatrices();
    void RehacerProyeccion();

    bool inicializada = false;
    float campoVision = 0.0f;
    float cerca = 0.0f;
    float lejos = 0.0f;
    float aspecto = 0.0f;
    float ventana[4] = {-1.0f, 1.0f, 1.0f, -1.0f};  // left, right, top, bottom
    TMatriz4 vista;
    TMatriz4 proyeccion;
    TMatriz4 vistaProyeccion;
    TMatriz4 vistaInversa;
    bool ortogonal = false;
    TCuaternion orientacion;
    TVector3 posicion;
    TPlanoPunto planosVista[NUM_PLANOS_VISTA];
    TPlanoPunto planosMundo[NUM_PLANOS_VISTA];
    float dMundo[NUM_PLANOS_VISTA] = {};
};

// An initialised vista: 60 degrees (or orthographic size 30), near 0.1, far 1000, the default
// window, at the origin looking along +z.
CVista CrearVistaPorDefecto(float aspecto, bool ortogonal = false);
// Off-centre perspective for depth 0 to 1. Returns 0.
int CrearMatrizFrustum(float izquierda, float derecha, float abajo, float arriba, float cerca,
                       float lejos, TMatriz4* out);
// The same for depth -1 to 1 with w = -z.
TMatriz4 CrearMatrizFrustumGL(float izquierda, float derecha, float abajo, float arriba,
                              float cerca, float lejos);
