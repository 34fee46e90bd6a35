// System.ComponentModel: property-change notification.
#pragma once

#include "YenoHost/Export.h"

#include "System/Delegate.h"
#include "System/Object.h"
#include "System/String.h"

namespace System::ComponentModel {

// PropertyChangedEventArgs: the name of the property that changed.
class YENO_API PropertyChangedEventArgs : public Object
{
public:
    explicit PropertyChangedEventArgs(String propertyName) : propertyName_(std::move(propertyName))
    {
    }
    const String& PropertyName() const { return propertyName_; }

private:
    String propertyName_;
};

// PropertyChangedEventHandler(sender, e).
using PropertyChangedEventHandler =
    Delegate<void(Ref<Object> sender, Ref<PropertyChangedEventArgs> e)>;

// INotifyPropertyChanged: the event that a class raises when one of its
// properties changes.
class YENO_API INotifyPropertyChanged
{
public:
    virtual ~INotifyPropertyChanged() = default;
    Event<PropertyChangedEventHandler> PropertyChanged;
};

} // namespace System::ComponentModel
