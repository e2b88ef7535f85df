/*
 * Builds a draw list for each active root canvas and hands it to the interface frame, either with
 * a camera or as an overlay. Batch::Visit does the work recursively, passing the parent rectangle,
 * mask depth and accumulated alpha down the tree; for each graphic it sets the draw state with
 * mesh.Begin, then lets the graphic add its geometry. The lists stay allocated between frames and
 * are cleared before each build.
 */
#include "CanvasBatcher.h"

#include "Canvas.h"
#include "CanvasGroup.h"
#include "CanvasMesh.h"
#include "CanvasNode.h"
#include "GameObject.h"
#include "Graphic.h"
#include "Mask.h"
#include "RectTransform.h"
#include "Shader.h"
#include "UiAtlas.h"

#include <memory>
#include <vector>

namespace ec {

namespace {
// The comparison a material asks for with a "_StencilComp" set on the material itself (a material copy
// made to draw outside a mask); declared shader defaults do not count.
bool MaterialStencilComp(const Material* m, CompareFunction& out) {
    if (!m)
        return false;
    static const int id = Shader::PropertyToID("_StencilComp");
    for (const auto& p : m->Properties())
        if (p.id == id) {
            out = static_cast<CompareFunction>(m->GetInt(id));
            return true;
        }
    return false;
}

// The material masks raise and lower the stencil with: the interface shader, dropping the fragments its
// colour leaves fully transparent, so the stencil takes the graphic's shape rather than its quad.
std::shared_ptr<Material> MaskMaterial() {
    // Built on the first call and then shared; a null result is kept as well.
    static std::shared_ptr<Material> material = []() -> std::shared_ptr<Material> {
        auto base = Shader::Find("UI/Default");
        if (!base)
            return nullptr;
        // The edits go into a copy, so UI/Default itself keeps its source for ordinary graphics.
        auto clip = std::make_shared<Shader>(*base);
        clip->name = "UI/MaskClip";
        std::string& fs = clip->fragmentSource;
        auto at = fs.find("void main()");
        if (at == std::string::npos)
            return nullptr;
        // Renames the shader's entry point, 11 characters long, so that the main appended below
        // can call it and then test the colour it wrote. The 0.004 limit lies just above 1/255
        // (about 0.0039), so that faintest 8-bit alpha is discarded too.
        fs.replace(at, 11, "void ec_UiMain()");
        fs += "\nvoid main() {\n    ec_UiMain();\n    if (ec_FragColor.a < 0.004) discard;\n}\n";
        return std::make_shared<Material>(clip);
    }();
    return material;
}

struct Batch {
    CanvasMesh mesh;
    float pixelsPerWorldUnit = 1;
    bool overlay = true;

    void Visit(GameObject& go, const Rect& parentRect, int level, float alpha) {
        if (!go.ActiveSelf())
            return;
        CanvasNode node = CanvasNode::Of(go);
        // Group alphas multiply: 0.5 inside 0.5 gives 0.25, or 0.5 when the inner group ignores
        // its parents. A parent at zero has already ended the walk, so even an ignoring group
        // below it stays hidden.
        if (CanvasGroup* group = node.group; group && group->IsActiveAndEnabled())
            alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
        if (alpha <= 0)
            return;
        RectTransform* rt = node.rect;
        Rect rect = rt ? rt->RectIn(parentRect) : Rect{};
        const Matrix4x4& m = go.transform().LocalToWorldMatrix();
        Vector3 ax(m[0]), ay(m[1]);
        // The cross product's length is the area spanned by the two axes, so it vanishes when
        // either is zero or they are parallel.
        if (glm::length(glm::cross(ax, ay)) < 1e-12f)
            return; // scaled to zero: hidden with everything below
        float ppu = std::max(glm::length(ax), glm::length(ay)) * pixelsPerWorldUnit;
        // Snapping is limited to overlays that are neither rotated nor mirrored, where the
        // element's axes run along the pixel rows and columns.
        bool snap = overlay && ax.y == 0 && ay.x == 0 && ax.x > 0 && ay.y > 0;

        Graphic* graphic = node.graphic;
        if (graphic && !graphic->IsEnabled())
            graphic = nullptr;
        Mask* mask = node.mask;
        // A mask needs an enabled graphic, whose shape is what raises the stencil; without one the
        // children draw at the current level, unclipped by this mask.
        bool pushes = graphic && mask && mask->IsEnabled();
        std::shared_ptr<Material> material;
        if (graphic) {
            material = graphic->MaterialForRendering();
            UiDrawState st;
            st.material = material;
            if (pushes) {
                if (!material)
                    st.material = MaskMaterial();
                // The outermost mask has nothing to test against. A mask inside it draws only
                // where the stencil is 1 and raises it to 2, which its children then test for, so
                // nested masks intersect.
                st.stencil.compare = level == 0 ? CompareFunction::Always : CompareFunction::Equal;
                st.stencil.reference = level;
                st.stencil.passOp = StencilOp::IncrementSaturate;
                // 15 writes all four colour channels; 0 writes none, leaving only the stencil
                // change.
                st.stencil.colorMask = mask->showMaskGraphic ? 15 : 0;
            } else {
                CompareFunction comp = CompareFunction::Equal;
                bool own = MaterialStencilComp(material.get(), comp);
                // Outside masks, a graphic whose material sets no comparison keeps the default
                // stencil state.
                if (level > 0 || own) {
                    st.stencil.compare = comp;
                    st.stencil.reference = level;
                }
            }
            mesh.Begin(m, st, alpha, ppu, snap);
            graphic->PopulateMesh(mesh, rect);
        }
        for (const auto& child : go.Children())
            Visit(*child, rect, pushes ? level + 1 : level, alpha);
        // Draws the mask's shape again after its children, lowering level + 1 back to level so
        // that later siblings are not clipped by it. The material must match the raising pass,
        // because a different shape would leave some pixels raised.
        if (pushes) {
            UiDrawState pop;
            pop.material = material ? material : MaskMaterial();
            pop.stencil.compare = CompareFunction::Equal;
            pop.stencil.reference = level + 1;
            pop.stencil.passOp = StencilOp::DecrementSaturate;
            pop.stencil.colorMask = 0;
            mesh.Begin(m, pop, alpha, ppu, snap);
            graphic->PopulateMesh(mesh, rect);
        }
    }
};

std::vector<std::unique_ptr<UiDrawList>>& Lists() {
    static std::vector<std::unique_ptr<UiDrawList>> lists;
    return lists;
}
} // namespace

void CanvasBatcher::Build(Canvas& canvas, UiDrawList& list) {
    list.Clear();
    // Layout comes first because it updates the rectangles, transforms and scale factor read
    // below.
    canvas.UpdateLayout();
    Batch b{CanvasMesh(list)};
    b.overlay = canvas.RootCanvas().DrawingCamera() == nullptr;
    // Screen pixels per world unit, from the root canvas: its scale maps canvas units to world units.
    Canvas& root = canvas.RootCanvas();
    float rootUnit = glm::length(Vector3(root.transform().LocalToWorldMatrix()[0]));
    // Pixels per canvas unit divided by world units per canvas unit: a factor of 2 and a root unit
    // of 0.1 give 20 pixels per world unit.
    b.pixelsPerWorldUnit = b.overlay || rootUnit <= 0 ? 1.0f : root.ScaleFactor() / rootUnit;
    auto* rt = canvas.gameObject().GetComponent<RectTransform>();
    b.Visit(canvas.gameObject(), rt ? rt->ParentRect() : Rect{}, 0, 1.0f);
}

void CanvasBatcher::Collect(UiFrame& frame) {
    UiAtlas::Shared().DropLostPages();
    auto canvases = Canvas::ActiveRootCanvases();
    auto& lists = Lists();
    // The pool only grows, and holding the lists by pointer keeps their addresses fixed when the
    // vector reallocates.
    while (lists.size() < canvases.size())
        lists.push_back(std::make_unique<UiDrawList>());
    for (size_t i = 0; i < canvases.size(); ++i) {
        Canvas& c = *canvases[i];
        UiDrawList& list = *lists[i];
        Build(c, list);
        if (list.Empty())
            continue;
        // Without a drawing camera, a world-space canvas is added nowhere, while a camera-mode one
        // goes in as an overlay.
        if (Camera* cam = c.DrawingCamera())
            frame.AddForCamera(*cam, list, c.sortingOrder, c.renderMode == RenderMode::WorldSpace);
        else if (c.renderMode != RenderMode::WorldSpace)
            frame.AddOverlay(list, c.sortingOrder);
    }
    UiAtlas::Shared().Flush();
}

void CanvasBatcher::InstallUiSource() {
    // The static's initialiser runs once, so repeated calls do not register a second source and
    // draw everything twice.
    static const int id = UiFrame::AddSource([](UiFrame& frame) { Collect(frame); });
    (void)id;
}

} // namespace ec
