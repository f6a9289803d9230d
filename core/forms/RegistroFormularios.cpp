// Registro das telas e criador de telas pelo nome da classe.
#include "core/forms/RegistroFormularios.h"

#include "core/forms/TFrmAboutBox.h"
#include "core/forms/TFrmAtualiza.h"
#include "core/forms/TFrmBackup.h"
#include "core/forms/TFrmBaseGrud.h"
#include "core/forms/TFrmBaseHeranca.h"
#include "core/forms/TFrmServidorSistema.h"
#include "core/forms/TFrmUsuarioLog.h"
#include "core/forms/TFrmUsuarios.h"
#include "core/forms/TFrmUsuariosOnLine.h"

#include <QList>

#include <memory>

namespace {

// Pairs a class name with its creator. The list keeps registration order, which
// ListarCriadoresFormulario returns as is.
struct TCriadorNomeado
{
    QString Nome;
    TCriadorFormulario Criador;
};

QList<TCriadorNomeado>& Criadores()
{
    static QList<TCriadorNomeado> Lista;
    return Lista;
}

TCriadorNomeado* Procurar(const QString& Nome)
{
    // Linear search that ignores case. Names differing only in case count as one, because
    // registration goes through the same search.
    for (TCriadorNomeado& Item : Criadores())
        if (Item.Nome.compare(Nome, Qt::CaseInsensitive) == 0)
            return &Item;
    return nullptr;
}

/// Classes do Qt (e as que não são telas do sistema) encerram a subida pelos ancestrais.
bool ClasseDoSistema(const QMetaObject* Meta)
{
    // Only the first letter of the class name decides. A name starting with 'T' counts as a system
    // form, and a Qt base such as QDialog ends the walk.
    return Meta && Meta->className()[0] == 'T';
}

} // namespace

void RegistrarCriadorFormulario(const QString& NomeClasse, TCriadorFormulario Criador)
{
    if (TCriadorNomeado* Existente = Procurar(NomeClasse)) {
        // Replacing in place keeps the class's original position in the list.
        Existente->Criador = std::move(Criador);
        return;
    }
    Criadores().append({NomeClasse, std::move(Criador)});
}

QWidget* CriarFormulario(const QString& NomeClasse, QWidget* Dono)
{
    const TCriadorNomeado* Item = Procurar(NomeClasse);
    return Item ? Item->Criador(Dono) : nullptr;
}

bool ExisteCriadorFormulario(const QString& NomeClasse)
{
    return Procurar(NomeClasse) != nullptr;
}

QStringList ListarCriadoresFormulario()
{
    QStringList Nomes;
    for (const TCriadorNomeado& Item : Criadores())
        Nomes << Item.Nome;
    return Nomes;
}

bool HerdaBaseHeranca(const QMetaObject& Meta)
{
    for (const QMetaObject* M = &Meta; M; M = M->superClass())
        if (qstrcmp(M->className(), "TFrmBaseHeranca") == 0)
            return true;
    return false;
}

QString TituloFormulario(QWidget* Formulario)
{
    // Takes ownership, so the widget is deleted on return after its title is read. A null pointer
    // gives a null string.
    std::unique_ptr<QWidget> Tela(Formulario);
    return Tela ? Tela->windowTitle() : QString();
}

void RegistrarAncestraisFormulario(const QMetaObject& Meta)
{
    // Starts at the superclass, so the class itself is not registered here. The walk stops at the
    // first ancestor whose name does not start with 'T'.
    for (const QMetaObject* M = Meta.superClass(); ClasseDoSistema(M); M = M->superClass()) {
        const QString Nome = QString::fromLatin1(M->className());
        // Ancestors already registered are skipped, but the walk still goes on upward.
        if (ProcurarClasse(Nome))
            continue;
        RegistrarClasse(TClasseRegistrada{Nome, HerdaBaseHeranca(*M), [Nome] {
                                              // The title is built only when the registry asks for
                                              // it. If no creator is registered under that name,
                                              // the class name is used as the title.
                                              QWidget* Tela = CriarFormulario(Nome);
                                              return Tela ? TituloFormulario(Tela) : Nome;
                                          }});
    }
}

void RegistrarFormulariosCore()
{
    // As bases sabem criar-se, para que o registro leia os seus títulos quando entram como
    // ancestrais.
    RegistrarCriadorFormulario<TFrmBaseHeranca>();
    RegistrarCriadorFormulario<TFrmBaseGrud>();
    RegistrarFormularioCategoria<TFrmUsuarios>(QStringLiteral("CADASTRO"));
    RegistrarFormulariosCategoria<TFrmUsuariosOnLine, TFrmServidorSistema, TFrmAtualiza,
                                  TFrmUsuarioLog>(QStringLiteral("SISTEMA"));
    // Registrada sem categoria: fica na padrão, "GERAL".
    RegistrarFormularioCategoria<TFrmBackup>();
    RegistrarCriadorFormulario<TFrmAboutBox>();
}
