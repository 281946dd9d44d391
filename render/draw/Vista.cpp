/*
 * Turns projection settings and a camera pose into matrices and the planes that bound the visible
 * volume. Work runs in two stages: CalcularProyeccion fills proyeccion and the camera-space
 * planes, then ActualizarMatrices combines them with vista into the world-space results. Changing
 * aspect, field of view or depth range runs both stages; changing the pose runs just the second,
 * so the first must have run before. Vectors are rows: translation sits in m[12] to m[14], and a
 * point passes through vista first, then proyeccion. The free frustum functions work from window
 * edges and need no CVista.
 */
#include "render/draw/Vista.h"

#include <cmath>

namespace {

// MirarDesde refuses directions shorter than this, because normalising a length near 0 gives no
// usable axis.
constexpr float kMinimoNormal = 1e-6f;
constexpr float kPi = 3.14159265358979f;

// Every element of m set to 0.
void Anular(TMatriz4* m) {
    for (float& valor : m->m) {
        valor = 0.0f;
    }
}

// The terms both frustum matrices share; everything else 0.
void PonerFrustum(float l, float r, float b, float t, float n, TMatriz4* out) {
    // Clearing first leaves the callers just elements 10, 11 and 14 to fill. The window edges are
    // measured on the near plane, so r must differ from l and t from b.
    Anular(out);
    out->m[0] = 2.0f * n / (r - l);
    out->m[5] = 2.0f * n / (t - b);
    out->m[8] = (r + l) / (r - l);
    out->m[9] = (t + b) / (t - b);
}

}  // namespace

void CVista::Configurar(const CVista& otra) {
    // ventana is stored left, right, top, bottom while Init takes left, top, right, bottom, hence
    // the index order 0, 2, 1, 3. Matrices and planes are recomputed, not copied.
    Init(otra.campoVision, otra.cerca, otra.lejos, otra.aspecto, otra.orientacion, otra.posicion,
         otra.ventana[0], otra.ventana[2], otra.ventana[1], otra.ventana[3], otra.ortogonal);
}

int CVista::Init(float campo, float cercaNueva, float lejosNueva, float aspectoNuevo,
                 const TCuaternion& orientacionNueva, const TVector3& posicionNueva, float w0,
                 float w2, float w1, float w3, bool esOrtogonal) {
    End();
    campoVision = campo;
    cerca = cercaNueva;
    lejos = lejosNueva;
    aspecto = aspectoNuevo;
    ortogonal = esOrtogonal;
    PonerVentana(w0, w2, w1, w3);
    // Must come before the pose is set: PonerOrientacionPosicion ends in ActualizarMatrices, which
    // reads proyeccion and the camera-space planes.
    CalcularProyeccion();
    PonerOrientacionPosicion(orientacionNueva, posicionNueva);
    inicializada = true;
    return 0;
}

bool CVista::End() {
    const bool estaba = inicializada;
    // Clears just the flag; settings, matrices and planes keep their last values.
    inicializada = false;
    return estaba;
}

void CVista::PonerAspecto(float aspectoNuevo) {
    aspecto = aspectoNuevo;
    RehacerProyeccion();
}

void CVista::PonerCampoVision(float campo) {
    campoVision = campo;
    RehacerProyeccion();
}

void CVista::PonerCercaLejos(float cercaNueva, float lejosNueva) {
    cerca = cercaNueva;
    lejos = lejosNueva;
    RehacerProyeccion();
}

void CVista::PonerVentana(float w0, float w2, float w1, float w3) {
    ventana[0] = w0;
    ventana[1] = w1;
    ventana[2] = w2;
    ventana[3] = w3;
}

void CVista::PonerOrientacionPosicion(const TCuaternion& q, const TVector3& p) {
    orientacion = q;
    posicion = p;
    // The view undoes the pose: rotate by the inverse, then move by the negated, rotated position.
    // With no rotation and p = (0, 0, -5) the translation is (0, 0, 5), so the world origin lands
    // 5 units ahead of the camera.
    TCuaternion inversa;
    q.Inversa(&inversa);
    TVector3 girada;
    p.Rotar(inversa, &girada);
    vista.DesdeCuaternion(inversa, girada.Opuesto());
    ActualizarMatrices();
}

void CVista::PonerTransformacionVista(const TCuaternion& rotacion, const TVector3& traslacion) {
    vista.DesdeCuaternion(rotacion, traslacion);
    // Recovers the pose from the view, the reverse of PonerOrientacionPosicion: with no rotation,
    // a translation of (0, 0, 5) gives position (0, 0, -5).
    rotacion.Inversa(&orientacion);
    TVector3 girada;
    traslacion.Rotar(orientacion, &girada);
    posicion = girada.Opuesto();
    ActualizarMatrices();
}

int CVista::MirarDesde(const TVector3& ojo, const TVector3& objetivo, const TVector3& arriba) {
    TVector3 adelante = objetivo.Restar(ojo);
    if (adelante.Modulo() < kMinimoNormal) {
        return 1;
    }
    adelante = adelante.Normalizado(0.0f);
    // The up direction made perpendicular to the view; the world's y, then z, when the given one
    // lies along it.
    const TVector3 candidatos[3] = {arriba, CrearVector3(0.0f, 1.0f, 0.0f),
                                    CrearVector3(0.0f, 0.0f, 1.0f)};
    TVector3 arribaReal;
    bool hallado = false;
    for (const TVector3& candidato : candidatos) {
        // Subtracting the part along adelante leaves the perpendicular part. Looking along +y with
        // y as up leaves 0 for the first two candidates, so z is taken.
        arribaReal = candidato.Restar(adelante.Escalar(candidato.ProductoEscalar(adelante)));
        if (arribaReal.Modulo() >= kMinimoNormal) {
            hallado = true;
            break;
        }
    }
    if (!hallado) {
        return 1;
    }
    arribaReal = arribaReal.Normalizado(0.0f);
    const TVector3 derecha = arribaReal.ProductoVectorial(adelante);
    const TVector3 columnas[3] = {derecha, arribaReal, adelante};
    // Members are written from here on, after the last failing return. The camera axes become the
    // columns of the rotation, so a transformed point holds its distances along right, up and
    // forward.
    Anular(&vista);
    for (int c = 0; c < 3; c++) {
        vista.m[c] = columnas[c].x;
        vista.m[4 + c] = columnas[c].y;
        vista.m[8 + c] = columnas[c].z;
        vista.m[12 + c] = -ojo.ProductoEscalar(columnas[c]);
    }
    vista.m[15] = 1.0f;
    posicion = ojo;
    // orientacion turns camera space into world space, so it is read from the inverse of the view.
    TMatriz4 inversa;
    vista.InvertirRigida(&inversa);
    orientacion.DesdeMatriz(inversa);
    ActualizarMatrices();
    return 0;
}

void CVista::RehacerProyeccion() {
    CalcularProyeccion();
    ActualizarMatrices();
}

void CVista::CalcularProyeccion() {
    if (ortogonal) {
        CalcularProyeccionOrtogonal();
    } else {
        CalcularProyeccionPerspectiva();
    }
}

void CVista::CalcularProyeccionPerspectiva() {
    const float h = campoVision / 2.0f;
    // The field of view is horizontal and aspecto is height over width: 60 degrees gives c =
    // 1.732, and aspecto 0.75 raises m[5] to 2.309 for the default window.
    const float c = std::cos(h) / std::sin(h);
    const float w0 = ventana[0], w1 = ventana[1], w2 = ventana[2], w3 = ventana[3];
    const float hx = (w1 - w0) / 2.0f;
    const float hy = (w2 - w3) / 2.0f;
    const float q = lejos / (lejos - cerca);
    TMatriz4& p = proyeccion;
    Anular(&p);
    p.m[0] = c / hx;
    p.m[5] = c / (aspecto * hy);
    p.m[8] = (w1 + w0) / (w1 - w0);
    p.m[9] = -(w2 + w3) / (w2 - w3);
    // With m[11] = 1, w equals the camera-space z. For cerca 1 and lejos 3, q is 1.5: z = 1 gives
    // (1.5 - 1.5) / 1 = 0 and z = 3 gives (4.5 - 1.5) / 3 = 1.
    p.m[10] = q;
    p.m[11] = 1.0f;
    p.m[14] = -q * cerca;

    // The four edge directions of the view window at depth 1.
    const float xL = (-1.0f - p.m[8]) / p.m[0];
    const float xR = (1.0f - p.m[8]) / p.m[0];
    const float yB = (-1.0f - p.m[9]) / p.m[5];
    const float yT = (1.0f - p.m[9]) / p.m[5];
    const TVector3 c1 = CrearVector3(xL, yB, 1.0f);
    const TVector3 c2 = CrearVector3(xL, yT, 1.0f);
    const TVector3 c3 = CrearVector3(xR, yB, 1.0f);
    const TVector3 c4 = CrearVector3(xR, yT, 1.0f);
    planosVista[PLANO_CERCA] = {CrearVector3(0.0f, 0.0f, -1.0f), CrearVector3(0.0f, 0.0f, cerca)};
    planosVista[PLANO_LEJOS] = {CrearVector3(0.0f, 0.0f, 1.0f), CrearVector3(0.0f, 0.0f, lejos)};
    // Side planes pass through the camera, so the cross product of two edge directions is their
    // normal. The operand order makes it point outwards; the bottom one comes out inwards and is
    // negated.
    planosVista[PLANO_IZQUIERDA] = {c1.ProductoVectorial(c2).Normalizado(kMinimoNormal), c1};
    planosVista[PLANO_DERECHA] = {c4.ProductoVectorial(c3).Normalizado(kMinimoNormal), c3};
    planosVista[PLANO_ARRIBA] = {c2.ProductoVectorial(c4).Normalizado(kMinimoNormal), c4};
    planosVista[PLANO_ABAJO] = {c1.ProductoVectorial(c3).Normalizado(kMinimoNormal).Opuesto(), c1};
}

void CVista::CalcularProyeccionOrtogonal() {
    // Half the visible width, so size 30 shows x from -60 to 60. The window is not used here, and
    // w stays 1, which makes depth linear.
    const float a = 2.0f * campoVision;
    const float b = aspecto * a;
    TMatriz4& p = proyeccion;
    Anular(&p);
    p.m[0] = 1.0f / a;
    p.m[5] = 1.0f / b;
    p.m[10] = 1.0f / (lejos - cerca);
    p.m[14] = -cerca / (lejos - cerca);
    p.m[15] = 1.0f;
    planosVista[PLANO_CERCA] = {CrearVector3(0.0f, 0.0f, -1.0f), CrearVector3(0.0f, 0.0f, cerca)};
    planosVista[PLANO_LEJOS] = {CrearVector3(0.0f, 0.0f, 1.0f), CrearVector3(0.0f, 0.0f, lejos)};
    planosVista[PLANO_IZQUIERDA] = {CrearVector3(-1.0f, 0.0f, 0.0f), CrearVector3(-a, -b, cerca)};
    planosVista[PLANO_DERECHA] = {CrearVector3(1.0f, 0.0f, 0.0f), CrearVector3(a, -b, cerca)};
    planosVista[PLANO_ARRIBA] = {CrearVector3(0.0f, 1.0f, 0.0f), CrearVector3(a, b, cerca)};
    planosVista[PLANO_ABAJO] = {CrearVector3(0.0f, -1.0f, 0.0f), CrearVector3(-a, -b, cerca)};
}

void CVista::DarEsquinasLejanas(TVector3 esquinas[4]) const {
    // In camera space: the window's edges at depth 1 scaled out to the far plane, or the
    // orthographic box's sides.
    float izquierda = -2.0f * campoVision, derecha = -izquierda;
    float abajo = aspecto * izquierda, arriba = -abajo;
    float escala = 1.0f;
    if (!ortogonal) {
        const TMatriz4& p = proyeccion;
        izquierda = (-1.0f - p.m[8]) / p.m[0];
        derecha = (1.0f - p.m[8]) / p.m[0];
        abajo = (-1.0f - p.m[9]) / p.m[5];
        arriba = (1.0f - p.m[9]) / p.m[5];
        // Perspective width grows with depth: an edge at 0.577 for depth 1 is at 577 for lejos
        // 1000. The orthographic box keeps scale 1.
        escala = lejos;
    }
    const TVector3 camara[4] = {
        CrearVector3(izquierda * escala, abajo * escala, lejos),
        CrearVector3(izquierda * escala, arriba * escala, lejos),
        CrearVector3(derecha * escala, abajo * escala, lejos),
        CrearVector3(derecha * escala, arriba * escala, lejos),
    };
    for (int i = 0; i < 4; i++) {
        camara[i].TransformarPunto(vistaInversa, &esquinas[i]);
    }
}

void CVista::ActualizarMatrices() {
    vista.Multiplicar(proyeccion, &vistaProyeccion);
    // Needed before the loop, which carries the planes to world space with it. InvertirRigida
    // relies on vista being a rotation plus a translation.
    vista.InvertirRigida(&vistaInversa);
    for (int i = 0; i < NUM_PLANOS_VISTA; i++) {
        planosVista[i].normal.TransformarDireccion(vistaInversa, &planosMundo[i].normal);
        planosVista[i].punto.TransformarPunto(vistaInversa, &planosMundo[i].punto);
        // normal · x + dMundo is then the signed distance, positive outside. For a camera at the
        // origin with cerca 0.1, the near plane has d = 0.1, and a point at z = 5 gives -4.9,
        // inside.
        dMundo[i] = -planosMundo[i].normal.ProductoEscalar(planosMundo[i].punto);
    }
}

CVista CrearVistaPorDefecto(float aspecto, bool ortogonal) {
    CVista vista;
    const float campo = ortogonal ? 30.0f : 2.0f * kPi * 60.0f / 360.0f;
    vista.Init(campo, 0.1f, 1000.0f, aspecto, TCuaternion{}, TVector3{}, -1.0f, 1.0f, 1.0f, -1.0f,
               ortogonal);
    return vista;
}

int CrearMatrizFrustum(float l, float r, float b, float t, float n, float f, TMatriz4* out) {
    PonerFrustum(l, r, b, t, n, out);
    out->m[10] = f / (f - n);
    out->m[11] = 1.0f;
    out->m[14] = -n * f / (f - n);
    return 0;
}

TMatriz4 CrearMatrizFrustumGL(float l, float r, float b, float t, float n, float f) {
    TMatriz4 m;
    PonerFrustum(l, r, b, t, n, &m);
    // The camera looks along -z here: with n = 1 and f = 3, z = -1 gives (2 - 3) / 1 = -1 and z =
    // -3 gives (6 - 3) / 3 = 1.
    m.m[10] = -(f + n) / (f - n);
    m.m[11] = -1.0f;
    m.m[14] = -2.0f * f * n / (f - n);
    return m;
}
